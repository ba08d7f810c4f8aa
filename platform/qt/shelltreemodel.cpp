/*
 * Puts a proxy over the file-system model so that a node's shown text can differ from its real
 * name. Paths and indexes cross the proxy through its mapping, so callers never handle source
 * indexes here.
 */
#include "platform/qt/shelltreemodel.h"

TShellTreeModel::TShellTreeModel(QObject* parent) : QIdentityProxyModel(parent) {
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
    // A drive reported as "C:" becomes "Local Disk (C:)", while one already labelled "Data (D:)"
    // keeps its text.
    if (!text.endsWith(QStringLiteral(":)"))) return QStringLiteral("Local Disk (") + drive + QStringLiteral(")");
    return text;
  }
#endif
  return QIdentityProxyModel::data(index, role);
}

QString TShellTreeModel::FilePath(const QModelIndex& index) const { return files_.filePath(mapToSource(index)); }

QModelIndex TShellTreeModel::IndexOf(const QString& path) const { return mapFromSource(files_.index(path)); }
