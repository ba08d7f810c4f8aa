/*
 * Wires a details view to its row model and turns clicks, drags and menu choices into signals or
 * row actions. The selection tracker is created on the view's own selection model; it answers
 * which rows are selected or focused, and its events are passed on as the view's. Loading a folder
 * silences the tracker, refills the model and resets the tracker, so row numbers and selection
 * state start over together. Opening a folder only raises a signal, while a file goes to the
 * desktop's handler.
 */
#include "platform/qt/shelllistview.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

#include "platform/qt/application.h"

TShellListView::TShellListView(QWidget* parent) : QTreeView(parent), headerSelection_(&model_) {
  setModel(&model_);
  // The header would look up every column's selected state in the rows' selection at
  // each change and repaint itself, a cost that grows with the selected rows.
  header()->setSelectionModel(&headerSelection_);
  // Made after setModel, which gives the view a new selection model: a tracker made earlier would
  // hold the replaced one.
  changes_ = new TSelectionChanges(selectionModel(), this);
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
  connect(changes_, &TSelectionChanges::Change, this, &TShellListView::Change);
  // A rename changes a row's text: that is a change of the row as well.
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
    // A change spanning rows 3 to 5 goes out as three events: 3, 4 and 5.
    for (int row = first.row(); row <= last.row(); ++row) emit Change(row);
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Open(i.row()); });
}

void TShellListView::SetFolder(const QString& folder) {
  // The order matters: the reload discards the old selection, so the tracker is silent first and
  // forgets its old rows before it may report again.
  changes_->SetQuiet(true);
  folder_ = folder;
  model_.Load(folder);
  changes_->Reset();
  changes_->SetQuiet(false);
}

void TShellListView::FolderRenamed(const QString& from, const QString& to) {
  if (!IsAtOrBelow(folder_, from)) return;
  // With `from` "/a/b" and `to` "/a/c", a list on "/a/b/d" keeps the tail "/d" and moves to
  // "/a/c/d"; a list on "/a/b" itself has no tail and becomes `to`.
  folder_ = to + folder_.mid(from.size());
  model_.MovePaths(from, to);
}

void TShellListView::Refresh() {
  const int focus = changes_->Focus();
  // The path is remembered because row numbers can shift in the reload. A focused row that is not
  // selected is not kept, nor are other selected rows.
  const QString keep = focus >= 0 && focus < Count() && Selected(focus) ? model_.Rows()[focus].Path : QString();
  SetFolder(folder_);
  for (int i = 0; i < Count() && !keep.isEmpty(); ++i) {
    if (model_.Rows()[static_cast<std::size_t>(i)].Path == keep) {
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

void TShellListView::SetSelected(int i, bool selected) {
  if (i < 0 || i >= Count()) return;
  if (!selected) {
    selectionModel()->select(IndexOf(i), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return;
  }
  // The selection model keeps one range per call and never joins neighbours, and its
  // queries walk every range: a row next to a selected block joins that block.
  int top = i, bottom = i;
  const int last = model_.columnCount() - 1;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    // Only ranges of top-level rows across all columns count as blocks that can be joined.
    if (range.parent().isValid() || range.left() != 0 || range.right() != last) continue;
    if (range.bottom() == i - 1) top = std::min(top, range.top());
    if (range.top() == i + 1) bottom = std::max(bottom, range.bottom());
  }
  // With rows 3 to 5 and 7 to 9 selected, adding row 6 finds both neighbours and selects 3 to 9 as
  // one range.
  selectionModel()->select(QItemSelection(IndexOf(top), IndexOf(bottom, last)),
                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TShellListView::RepaintRow(int i) {
  const QRect cell = visualRect(IndexOf(i));
  // The first column's cell gives the height and position; the strip is widened to the viewport so
  // that the other columns are painted too.
  const QRect row(0, cell.top(), viewport()->width(), cell.height());
  if (cell.isValid() && row.intersects(viewport()->rect())) viewport()->repaint(row);
}

void TShellListView::ClearSelection() { selectionModel()->clearSelection(); }

void TShellListView::Open(int row) {
  if (row < 0 || row >= Count()) return;
  const auto& r = model_.Rows()[static_cast<std::size_t>(row)];
  if (r.IsFolder) {
    // Copied because a receiver may load another folder, which replaces the rows and leaves `r`
    // dangling.
    const QString path = r.Path;
    emit FolderOpened(path);
  } else {
    QDesktopServices::openUrl(QUrl::fromLocalFile(r.Path));
  }
}

void TShellListView::mousePressEvent(QMouseEvent* e) {
  // Kept for startDrag, which is given no event to read the modifiers from. MouseDown goes out
  // before the base class acts, so receivers still see the selection from before the click.
  pressModifiers_ = e->modifiers();
  emit MouseDown(e->button(), e->modifiers(), e->position().toPoint());
  QTreeView::mousePressEvent(e);
}

// A drag starts only from a press without Shift or Ctrl.
void TShellListView::startDrag(Qt::DropActions actions) {
  if (pressModifiers_ & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(model_.mimeData({}));
  drag->exec(actions & Qt::CopyAction ? Qt::CopyAction : actions, Qt::CopyAction);
}

void TShellListView::contextMenuEvent(QContextMenuEvent* e) {
  const QModelIndex at = indexAt(viewport()->mapFromGlobal(e->globalPos()));
  if (!at.isValid()) return;
  QMenu menu(this);
  QAction* open = menu.addAction(QStringLiteral("&Open"));
  QAction* rename = menu.addAction(QStringLiteral("Rena&me"));
  QAction* chosen = menu.exec(e->globalPos());
  if (chosen == open) Open(at.row());
  if (chosen == rename) edit(IndexOf(at.row()));
}
