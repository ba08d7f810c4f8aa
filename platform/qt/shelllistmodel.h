#pragma once
// The rows of one folder, read once with no file-system watching: its folders, then its
// files, each sorted by name.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

// Whether `path` is `folder` or lies below it (native separators).
bool IsAtOrBelow(const QString& path, const QString& folder);

class TShellListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // What a drag from the list carries: the rows themselves are the list's selection.
  static constexpr const char* DragMimeType = "application/x-ridescope-rows";

  struct Row {
    QString Name;
    QString Path;
    bool IsFolder = false;
    qint64 Size = 0;
    QDateTime Modified;
  };

  using QAbstractTableModel::QAbstractTableModel;
  void Load(const QString& folder);
  const std::vector<Row>& Rows() const { return rows_; }
  // The folder `from` is now called `to`: the paths of the rows below it follow.
  void MovePaths(const QString& from, const QString& to);
  // Renames a folder row's folder to `name` beside it, so that whoever else shows the
  // folder learns of it; by default the file system alone is told.
  using TFolderRenamer = std::function<bool(const QString& path, const QString& name)>;
  void SetFolderRenamer(TFolderRenamer renamer) { folderRenamer_ = std::move(renamer); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

 private:
  std::vector<Row> rows_;
  TFolderRenamer folderRenamer_;
};
