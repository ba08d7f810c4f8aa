/*
 * Reads one folder into a sorted vector of rows and serves it to Qt views as a flat table of four
 * columns. Load replaces all rows inside a model reset, and the view callbacks then read them by
 * row number, so a row number means nothing after the next Load. Renaming goes the other way:
 * setData changes the disk first and the row only on success. Neither it nor MovePaths sorts
 * again, so a renamed row keeps its place until the folder is reloaded.
 */
#include "platform/qt/shelllistmodel.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <algorithm>

#include "platform/qt/application.h"
#include "platform/qt/shellicons.h"
#include "platform/ui.h"

void TShellListModel::Load(const QString& folder) {
  beginResetModel();
  rows_.clear();
  // QDir takes an empty path as the working directory, so the read is skipped to leave the list
  // empty.
  if (!folder.isEmpty()) {
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& fi : entries) {
      Row r;
      r.Name = fi.fileName();
      r.Path = QDir::toNativeSeparators(fi.absoluteFilePath());
      r.IsFolder = fi.isDir();
      r.Size = r.IsFolder ? 0 : fi.size();
      r.Modified = fi.lastModified();
      rows_.push_back(std::move(r));
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "file2" before "file10". Names the collator finds equal, such as ones
    // differing only in case, are ordered by plain comparison, so the result does not depend on
    // the order of reading.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
      if (a.IsFolder != b.IsFolder) return a.IsFolder;
      const int c = collator.compare(a.Name, b.Name);
      return c != 0 ? c < 0 : a.Name < b.Name;
    });
  }
  endResetModel();
}

// No dataChanged is emitted, as data() does not serve the path in any column.
void TShellListModel::MovePaths(const QString& from, const QString& to) {
  for (Row& r : rows_)
    if (IsAtOrBelow(r.Path, from)) r.Path = to + r.Path.mid(from.size());
}

bool IsAtOrBelow(const QString& path, const QString& folder) {
  if (!path.startsWith(folder)) return false;
  // The character after the prefix must be a separator: with folder "/a/b", "/a/b/x" matches but
  // "/a/bc" does not. The size test comes first so that the index stays inside the path.
  return path.size() == folder.size() || path[folder.size()] == QDir::separator();
}

int TShellListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TShellListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant TShellListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& r = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    switch (index.column()) {
      case 0: return r.Name;
      // Rounds up to whole KB: 1 byte gives 1024 / 1024 = 1, 1025 bytes give 2, and an empty file
      // shows 0.
      case 1: return r.IsFolder ? QString() : QLocale().toString((r.Size + 1023) / 1024) + QStringLiteral(" KB");
      case 2: {
        if (r.IsFolder) return QStringLiteral("File folder");
        const QString suffix = QFileInfo(r.Name).suffix().toUpper();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
      }
      case 3: return QLocale().toString(r.Modified, QLocale::ShortFormat);
    }
  }
  if (role == Qt::DecorationRole && index.column() == 0)
    return r.IsFolder ? TShellIcons::Folder() : TShellIcons::File(r.Name);
  if (role == Qt::TextAlignmentRole && index.column() == 1)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TShellListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const names[] = {"Name", "Size", "Type", "Date Modified"};
  return section >= 0 && section < 4 ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags TShellListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  if (index.column() == 0) f |= Qt::ItemIsEditable;
  return f;
}

// Renaming in place renames the file or folder itself.
bool TShellListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // An invalid index has column -1, so the column test turns it away before rows_ is indexed.
  if (role != Qt::EditRole || index.column() != 0 || index.row() >= rowCount()) return false;
  Row& r = rows_[static_cast<std::size_t>(index.row())];
  const QString name = value.toString();
  if (name.isEmpty() || name == r.Name) return false;
  if (name.contains('/') || name.contains('\\')) {
    Platform().ShowMessage("A file name cannot contain / or \\.");
    return false;
  }
  const QString target = QFileInfo(r.Path).dir().filePath(name);
  // An existing target is refused before either way of renaming is tried. The renamer takes the
  // bare new name, QDir the full target path. Since r refers into rows_ across the call, a renamer
  // must not reload this model.
  const bool renamed = !QFileInfo::exists(target) &&
                       (r.IsFolder && folderRenamer_ ? folderRenamer_(r.Path, name) : QDir().rename(r.Path, target));
  if (!renamed) {
    Platform().ShowMessage("Cannot rename " + FromQString(r.Name) + ".");
    return false;
  }
  r.Name = name;
  r.Path = QDir::toNativeSeparators(target);
  emit dataChanged(index, index);
  return true;
}

QStringList TShellListModel::mimeTypes() const { return {QString::fromLatin1(DragMimeType)}; }

// The drop copies whatever rows are selected when it happens: the drag carries no list.
QMimeData* TShellListModel::mimeData(const QModelIndexList&) const {
  auto* data = new QMimeData;
  // The payload stays empty because the MIME type alone marks the drag.
  data->setData(QString::fromLatin1(DragMimeType), QByteArray());
  return data;
}
