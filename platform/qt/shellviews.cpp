/*
 * Implements a folder tree and a file list that work as a pair. Choosing a node in the tree loads
 * its path into the list's model, which reads and sorts the entries; only then does the tree
 * announce the change. The list compares the view's real selection with the state it last reported
 * and sends row events for the difference, so its queries agree with the events sent so far. Drags
 * carry only a marker, and the tree recognises them by their source widget and passes the drop on
 * as a signal.
 */
#include "platform/qt/shellviews.h"

#include <QCollator>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "platform/qt/application.h"
#include "platform/ui.h"

// ---- the file list's rows ----

void TShellListModel::Load(const QString& folder) {
  // The rows change only between the begin and end calls, because attached views drop their
  // indexes and selection with the reset. An empty folder name leaves the model without rows.
  beginResetModel();
  rows_.clear();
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
    // Folders come first, then names with digits compared as numbers, so "file2" precedes
    // "file10". Names that differ only in case compare equal, and the plain comparison then
    // decides: "A.txt" goes before "a.txt". This keeps the order the same whatever order the
    // directory was read in.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
      if (a.IsFolder != b.IsFolder) return a.IsFolder;
      const int c = collator.compare(a.Name, b.Name);
      return c != 0 ? c < 0 : a.Name < b.Name;
    });
  }
  endResetModel();
}

// The rows form a flat table: a valid parent is itself a row and has no children.
int TShellListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TShellListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant TShellListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& r = rows_[static_cast<std::size_t>(index.row())];
  // The edit role returns the same text, so an editor on the name column opens with the current
  // name.
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    switch (index.column()) {
      case 0: return r.Name;
      // Sizes round up to whole kilobytes: 1 byte gives 1024 / 1024 = 1 KB, 1025 bytes give 2048 /
      // 1024 = 2 KB, and an empty file shows 0 KB.
      case 1: return r.IsFolder ? QString() : QLocale().toString((r.Size + 1023) / 1024) + QStringLiteral(" KB");
      case 2: {
        if (r.IsFolder) return QStringLiteral("File folder");
        // Only the part after the last dot counts: "a.tar.gz" shows as "GZ File", and a name
        // without a dot as "File".
        const QString suffix = QFileInfo(r.Name).suffix().toUpper();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
      }
      case 3: return QLocale().toString(r.Modified, QLocale::ShortFormat);
    }
  }
  if (role == Qt::TextAlignmentRole && index.column() == 1)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TShellListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The names follow the column order used in data(), and their number must match columnCount().
  static const char* const names[] = {"Name", "Size", "Type", "Date Modified"};
  return section >= 0 && section < 4 ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags TShellListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  // Only the name can be edited, which is why the context menu opens its editor on column 0.
  if (index.column() == 0) f |= Qt::ItemIsEditable;
  return f;
}

// Renaming in place renames the file or folder itself.
bool TShellListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != 0 || index.row() >= rowCount()) return false;
  Row& r = rows_[static_cast<std::size_t>(index.row())];
  const QString name = value.toString();
  // Closing the editor without a change ends here, with no message and no access to the disk.
  if (name.isEmpty() || name == r.Name) return false;
  // A separator would make the new name a path and could move the entry to another folder.
  if (name.contains('/') || name.contains('\\')) {
    Platform().ShowMessage("A file name cannot contain / or \\.");
    return false;
  }
  const QString target = QFileInfo(r.Path).dir().filePath(name);
  if (QFileInfo::exists(target) || !QDir().rename(r.Path, target)) {
    Platform().ShowMessage("Cannot rename " + FromQString(r.Name) + ".");
    return false;
  }
  // The row is updated where it stands and is not sorted again; it takes its sorted place at the
  // next Load.
  r.Name = name;
  r.Path = QDir::toNativeSeparators(target);
  emit dataChanged(index, index);
  return true;
}

QStringList TShellListModel::mimeTypes() const { return {QString::fromLatin1(TShellListView::DragMimeType)}; }

// The drop copies whatever rows are selected when it happens: the drag carries no list.
QMimeData* TShellListModel::mimeData(const QModelIndexList&) const {
  // The format name alone marks the drag, and its data stays empty. The caller takes over the
  // object; startDrag hands it to the QDrag.
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(TShellListView::DragMimeType), QByteArray());
  return data;
}

// ---- the file list ----

TShellListView::TShellListView(QWidget* parent) : QTreeView(parent) {
  setModel(&model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  header()->setStretchLastSection(false);
  header()->resizeSection(0, 160);
  // Both signals lead to the same comparison of whole states, so it does not matter which comes
  // first: a call that finds nothing new reports nothing. They are connected after setModel, which
  // supplies the selection model.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TShellListView::Sync);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TShellListView::Sync);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Open(i.row()); });
}

// The three fields hold what the events have told so far, not what the view has selected. They are
// sized from the model, so this must run after Load.
void TShellListView::ResetShown() {
  shown_.assign(model_.Rows().size(), 0);
  shownCount_ = 0;
  shownFocus_ = -1;
}

void TShellListView::SetFolder(const QString& folder) {
  // Borrows the guard of Sync as a mute: a selection signal during the load only sets pending_,
  // which the next Sync clears before it compares.
  syncing_ = true;
  folder_ = folder;
  model_.Load(folder);
  ResetShown();
  syncing_ = false;
}

void TShellListView::Refresh() {
  const int focus = shownFocus_;
  // The row number may mean another file after the reload, so the path is kept instead. It is
  // copied because Load destroys the rows.
  const QString keep = focus >= 0 && focus < Count() && Selected(focus) ? model_.Rows()[focus].Path : QString();
  SetFolder(folder_);
  for (int i = 0; i < Count() && !keep.isEmpty(); ++i) {
    if (model_.Rows()[static_cast<std::size_t>(i)].Path == keep) {
      // The load is over and events are no longer muted, so this selection is reported like one
      // made by the user. If the file is gone, the selection stays empty.
      selectionModel()->setCurrentIndex(IndexOf(i), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      break;
    }
  }
}

std::string TShellListView::Caption(int i) const {
  return i >= 0 && i < Count() ? FromQString(model_.Rows()[static_cast<std::size_t>(i)].Name) : std::string();
}

std::string TShellListView::PathName(int i) const {
  return i >= 0 && i < Count() ? model_.Rows()[static_cast<std::size_t>(i)].Path.toStdString() : std::string();
}

bool TShellListView::IsFolder(int i) const {
  return i >= 0 && i < Count() && model_.Rows()[static_cast<std::size_t>(i)].IsFolder;
}

bool TShellListView::Selected(int i) const {
  // Answers from the reported state, so a handler called halfway through a round sees a newly
  // selected row as unselected until its turn has come.
  return i >= 0 && static_cast<std::size_t>(i) < shown_.size() && shown_[static_cast<std::size_t>(i)];
}

void TShellListView::SetSelected(int i, bool selected) {
  if (i < 0 || i >= Count()) return;
  // The Rows flag extends the change to all columns. The new state shows in Selected() only after
  // Sync has processed it.
  selectionModel()->select(IndexOf(i), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                           QItemSelectionModel::Rows);
}

void TShellListView::ClearSelection() { selectionModel()->clearSelection(); }

// Turns Qt's combined selection signals into one change event per row, in the order a
// list control reports them: deselections first (all at once without a row), then the
// focus, then selections (a range selected together without events of its own).
void TShellListView::Sync() {
  // A handler that changes the selection while the events go out gets its own round
  // afterwards.
  if (syncing_) {
    pending_ = true;
    return;
  }
  syncing_ = true;
  do {
    // Cleared before the round, so that a change made by a handler during it is noticed. The loop
    // ends with the first round that leaves the flag unset, so handlers must settle at some point.
    pending_ = false;
    SyncOnce();
  } while (pending_);
  syncing_ = false;
}

// Takes one snapshot of selection and focus, then reports the differences in three steps. Each
// step updates the stored state before it emits, so handlers find the state that belongs to the
// event. For example, if rows 2 to 4 were deselected, row 6 selected and the focus moved from 4 to
// 6, the events are -1, 4 and 6.
void TShellListView::SyncOnce() {
  const std::size_t n = model_.Rows().size();
  shown_.resize(n, 0);
  std::vector<char> now(n, 0);
  // Ranges are clamped to the existing rows, and a row covered by several ranges is still marked
  // once.
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int r = std::max(range.top(), 0); r <= range.bottom() && r < static_cast<int>(n); ++r) now[static_cast<std::size_t>(r)] = 1;
  std::vector<int> deselected, selected;
  for (std::size_t i = 0; i < n; ++i) {
    if (now[i] && !shown_[i]) selected.push_back(static_cast<int>(i));
    if (!now[i] && shown_[i]) deselected.push_back(static_cast<int>(i));
  }
  const QModelIndex cur = selectionModel()->currentIndex();
  const int focus = cur.isValid() ? cur.row() : -1;

  for (int d : deselected) shown_[static_cast<std::size_t>(d)] = 0;
  shownCount_ -= static_cast<int>(deselected.size());
  if (deselected.size() == 1) emit Change(deselected.front());
  if (deselected.size() > 1) emit Change(-1);

  if (focus != shownFocus_) {
    const int old = shownFocus_;
    shownFocus_ = focus;
    // The row that lost the focus is reported first, unless it no longer exists.
    if (old >= 0 && old < static_cast<int>(n)) emit Change(old);
    // A newly focused row that is also newly selected is left to the selection step, so it is not
    // reported twice.
    if (focus >= 0 && std::find(selected.begin(), selected.end(), focus) == selected.end()) emit Change(focus);
  }

  for (int s : selected) shown_[static_cast<std::size_t>(s)] = 1;
  shownCount_ += static_cast<int>(selected.size());
  if (selected.size() == 1) emit Change(selected.front());
  // A range gets one event at most: selecting rows 3 to 5 with the focus on 5 sends 5, and with
  // the focus outside the range nothing is sent.
  if (selected.size() > 1 && std::find(selected.begin(), selected.end(), focus) != selected.end()) emit Change(focus);
}

void TShellListView::Open(int row) {
  if (row < 0 || row >= Count()) return;
  const auto& r = model_.Rows()[static_cast<std::size_t>(row)];
  if (r.IsFolder) {
    // Copied because a receiver may call SetFolder, which clears the rows while `r` still refers
    // to one of them.
    const QString path = r.Path;
    emit FolderOpened(path);
  } else {
    QDesktopServices::openUrl(QUrl::fromLocalFile(r.Path));
  }
}

void TShellListView::mousePressEvent(QMouseEvent* e) {
  // startDrag runs later and receives no event, so the modifiers of the press are stored for it.
  pressModifiers_ = e->modifiers();
  // Sent ahead of the base class, which changes the selection: receivers can still see what was
  // selected before the click.
  emit MouseDown(e->button(), e->modifiers(), e->position().toPoint());
  QTreeView::mousePressEvent(e);
}

// A drag starts only from a press without Shift or Ctrl.
void TShellListView::startDrag(Qt::DropActions actions) {
  if (pressModifiers_ & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  auto* drag = new QDrag(this);
  // The index list can be empty because mimeData ignores it.
  drag->setMimeData(model_.mimeData({}));
  drag->exec(actions & Qt::CopyAction ? Qt::CopyAction : actions, Qt::CopyAction);
}

void TShellListView::contextMenuEvent(QContextMenuEvent* e) {
  // indexAt expects viewport coordinates, while the event gives the global position. A click below
  // the last row finds no index and opens no menu.
  const QModelIndex at = indexAt(viewport()->mapFromGlobal(e->globalPos()));
  if (!at.isValid()) return;
  QMenu menu(this);
  QAction* open = menu.addAction(QStringLiteral("&Open"));
  QAction* rename = menu.addAction(QStringLiteral("Rena&me"));
  QAction* chosen = menu.exec(e->globalPos());
  if (chosen == open) Open(at.row());
  if (chosen == rename) edit(IndexOf(at.row()));
}

// ---- the folder tree ----

TShellTreeModel::TShellTreeModel(QObject* parent) : QIdentityProxyModel(parent) {
  // Without watching, a folder already read is not updated when something else changes it on disk.
  files_.setOption(QFileSystemModel::DontWatchForChanges);
  files_.setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  // The file-system model is read-only by default, and the tree's rename needs nodes that can be
  // edited.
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
    // The first two characters of a path such as "C:/" give the drive, so a bare "C:" becomes
    // "Local Disk (C:)". A text that already ends in ":)" is kept.
    if (!text.endsWith(QStringLiteral(":)"))) return QStringLiteral("Local Disk (") + drive + QStringLiteral(")");
    return text;
  }
#endif
  return QIdentityProxyModel::data(index, role);
}

QString TShellTreeModel::FilePath(const QModelIndex& index) const { return files_.filePath(mapToSource(index)); }

QModelIndex TShellTreeModel::IndexOf(const QString& path) const { return mapFromSource(files_.index(path)); }

TShellTreeView::TShellTreeView(QWidget* parent) : QTreeView(parent) {
  setModel(&model_);
  // The file-system model also supplies details columns; only the name in column 0 stays visible.
  for (int c = 1; c < model_.columnCount(); ++c) hideColumn(c);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setIndentation(19);
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { CurrentChanged(current); });
  // Folders are read and sorted in the background: keep the chosen one in view as its
  // ancestors fill in, until the user moves about the tree.
  const auto keepInView = [this] {
    // The scroll waits for the event loop, so the view has taken in the new rows or layout first.
    // The flag is tested again because the user may have acted in the meantime.
    if (keepCurrentInView_) QTimer::singleShot(0, this, [this] {
      if (keepCurrentInView_ && currentIndex().isValid()) scrollTo(currentIndex(), PositionAtCenter);
    });
  };
  connect(&model_, &QAbstractItemModel::rowsInserted, this, keepInView);
  connect(&model_, &QAbstractItemModel::layoutChanged, this, keepInView);
  connect(&model_.Files(), &QFileSystemModel::directoryLoaded, this, keepInView);
}

std::string TShellTreeView::Path() const {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return {};
  return QDir::toNativeSeparators(const_cast<TShellTreeModel&>(model_).FilePath(cur)).toStdString();
}

void TShellTreeView::SetPath(const std::string& path) {
  if (path.empty()) return;
  // An empty path leaves the choice as it is; a path that is no folder throws before anything in
  // the tree has changed.
  const QFileInfo fi(QString::fromStdString(path));
  if (!fi.isDir()) throw EShellPathError(path);
  const QModelIndex index = model_.IndexOf(fi.absoluteFilePath());
  if (!index.isValid()) throw EShellPathError(path);
  // Opens the ancestors from the parent upwards, as a node inside a closed branch could not be
  // scrolled into view.
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  // If this changes the current node, CurrentChanged runs at once, so the linked list is loaded
  // before SetPath returns.
  setCurrentIndex(index);
  scrollTo(index);
  // From here on, rows that arrive in the background centre the node again, until a click, key or
  // wheel turn clears the flag.
  keepCurrentInView_ = true;
}

void TShellTreeView::mousePressEvent(QMouseEvent* e) {
  keepCurrentInView_ = false;
  QTreeView::mousePressEvent(e);
}

void TShellTreeView::keyPressEvent(QKeyEvent* e) {
  keepCurrentInView_ = false;
  QTreeView::keyPressEvent(e);
}

void TShellTreeView::wheelEvent(QWheelEvent* e) {
  keepCurrentInView_ = false;
  QTreeView::wheelEvent(e);
}

std::string TShellTreeView::NodeText(const QModelIndex& node) const {
  // Asks the proxy rather than the file-system model, so drives give the same text as on screen.
  return FromQString(model_.data(node, Qt::DisplayRole).toString());
}

void TShellTreeView::CurrentChanged(const QModelIndex& current) {
  // The list is loaded before Change goes out, so receivers find it on the new folder. Without a
  // current node it gets an empty path and shows no rows.
  if (list_) list_->SetFolder(current.isValid() ? QDir::toNativeSeparators(model_.FilePath(current)) : QString());
  emit Change();
}

// The source is the widget that began the drag, and null when the drag comes from another
// application.
bool TShellTreeView::FromList(const QDropEvent* e) const { return list_ && e->source() == list_; }

void TShellTreeView::dragEnterEvent(QDragEnterEvent* e) {
  if (!FromList(e)) {
    e->ignore();
    return;
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void TShellTreeView::dragMoveEvent(QDragMoveEvent* e) {
  if (!FromList(e)) {
    e->ignore();
    return;
  }
  const QModelIndex at = indexAt(e->position().toPoint());
  // Repaints only when the pointer reaches another node. Over empty space the index is invalid,
  // which removes the highlight.
  if (at != dropTarget_) {
    dropTarget_ = at;
    viewport()->update();
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void TShellTreeView::dragLeaveEvent(QDragLeaveEvent* e) {
  dropTarget_ = QModelIndex();
  viewport()->update();
  e->accept();
}

void TShellTreeView::dropEvent(QDropEvent* e) {
  // A foreign drop is ignored as an event but still passed to Drop, with false telling the
  // receivers where it came from.
  const bool fromList = FromList(e);
  if (fromList) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->ignore();
  }
  Drop(indexAt(e->position().toPoint()), fromList);
}

void TShellTreeView::Drop(const QModelIndex& target, bool fromList) {
  // The target is valid only while the signal is handled: receivers must read DropTarget() during
  // the call, since it is cleared right afterwards.
  dropTarget_ = target;
  emit DragDrop(fromList);
  dropTarget_ = QModelIndex();
  viewport()->update();
}

void TShellTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Row and parent are compared instead of the whole index, so the column under the pointer does
  // not matter.
  if (dropTarget_.isValid() && index.row() == dropTarget_.row() && index.parent() == dropTarget_.parent()) {
    QStyleOptionViewItem o(option);
    // The highlight is only painted, on a copy of the option; the selection, and with it the
    // chosen folder, stays unchanged.
    o.state |= QStyle::State_Selected;
    QTreeView::drawRow(painter, o, index);
    return;
  }
  QTreeView::drawRow(painter, option, index);
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent* e) {
  const QModelIndex at = indexAt(viewport()->mapFromGlobal(e->globalPos()));
  if (!at.isValid()) return;
  // The node becomes the chosen folder before the menu opens, so the list follows even if the menu
  // is dismissed.
  setCurrentIndex(at);
  QMenu menu(this);
  QAction* open = menu.addAction(QStringLiteral("&Open"));
  QAction* rename = menu.addAction(QStringLiteral("Rena&me"));
  QAction* chosen = menu.exec(e->globalPos());
  if (chosen == open) QDesktopServices::openUrl(QUrl::fromLocalFile(model_.FilePath(at)));
  if (chosen == rename) edit(at);
}
