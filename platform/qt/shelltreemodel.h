#pragma once
// The folder tree's nodes: folders only, from the file-system root (the drives on
// Windows), read in the background and never watched.

#include <QFileSystemModel>
#include <QIdentityProxyModel>

class TShellTreeModel : public QIdentityProxyModel {
  Q_OBJECT

 public:
  explicit TShellTreeModel(QObject* parent = nullptr);
  QFileSystemModel& Files() { return files_; }
  QVariant data(const QModelIndex& index, int role) const override;
  QString FilePath(const QModelIndex& index) const;
  QModelIndex IndexOf(const QString& path) const;

 private:
  QFileSystemModel files_;
};
