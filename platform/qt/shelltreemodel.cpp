#include "platform/qt/shelltreemodel.h"

#include <QAbstractFileIconProvider>

#include "platform/qt/shellicons.h"

namespace {
// The nodes' icons are the proxy's: the background reads look none up.
class TNoIcons final : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType) const override { return {}; }
  QIcon icon(const QFileInfo&) const override { return {}; }
};
}  // namespace

TShellTreeModel::TShellTreeModel(QObject* parent) : QIdentityProxyModel(parent) {
  static TNoIcons noIcons;
  files_.setIconProvider(&noIcons);
  files_.setOption(QFileSystemModel::DontWatchForChanges);
  files_.setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  files_.setReadOnly(false);
  files_.setRootPath(QString());
  setSourceModel(&files_);
}

QVariant TShellTreeModel::data(const QModelIndex& index, int role) const {
#ifdef _WIN32
  // Drives show as the shell shows them, "Local Disk (C:)".
  if (role == Qt::DisplayRole && index.isValid() && !index.parent().isValid()) {
    const QString text = QIdentityProxyModel::data(index, role).toString();
    const QString drive = files_.filePath(mapToSource(index)).left(2);
    if (!text.endsWith(QStringLiteral(":)"))) return QStringLiteral("Local Disk (") + drive + QStringLiteral(")");
    return text;
  }
#endif
  // The file-system model's own icons come from the icon theme alone, blank without one.
  // The top nodes are the drives (the root on Unix).
  if (role == Qt::DecorationRole && index.isValid() && index.column() == 0)
    return index.parent().isValid() ? TShellIcons::Folder() : TShellIcons::Drive();
  return QIdentityProxyModel::data(index, role);
}

QString TShellTreeModel::FilePath(const QModelIndex& index) const { return files_.filePath(mapToSource(index)); }

QModelIndex TShellTreeModel::IndexOf(const QString& path) const { return mapFromSource(files_.index(path)); }
