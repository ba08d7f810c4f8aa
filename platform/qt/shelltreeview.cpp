#include "platform/qt/shelltreeview.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QUrl>

#include "platform/qt/application.h"
#include "platform/qt/shelllistview.h"

TShellTreeView::TShellTreeView(QWidget* parent) : QTreeView(parent) {
  setModel(&model_);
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
    if (keepCurrentInView_) QTimer::singleShot(0, this, [this] {
      if (keepCurrentInView_ && currentIndex().isValid()) scrollTo(currentIndex(), PositionAtCenter);
    });
  };
  connect(&model_, &QAbstractItemModel::rowsInserted, this, keepInView);
  connect(&model_, &QAbstractItemModel::layoutChanged, this, keepInView);
  connect(&model_.Files(), &QFileSystemModel::directoryLoaded, this, keepInView);
  // The chosen folder keeps its node through a rename, so no change is raised: the
  // list is told instead, or it would go on reading the old path.
  connect(&model_.Files(), &QFileSystemModel::fileRenamed, this,
          [this](const QString& folder, const QString& oldName, const QString& newName) {
            const QDir parent(folder);
            if (list_)
              list_->FolderRenamed(QDir::toNativeSeparators(parent.filePath(oldName)),
                                   QDir::toNativeSeparators(parent.filePath(newName)));
          });
}

void TShellTreeView::SetListView(TShellListView* list) {
  list_ = list;
  if (!list_) return;
  // The tree reads a folder once and is not told of changes: a folder renamed in the list
  // is renamed through the tree's nodes, or the tree would go on showing the old name.
  // Where the tree does not edit the node (a folder the user cannot write to, whose
  // parent can still rename it), the file system alone is told.
  list_->SetFolderRenamer([this](const QString& path, const QString& name) {
    QFileSystemModel& files = model_.Files();
    const QModelIndex node = files.index(QDir::fromNativeSeparators(path));
    if (node.isValid() && (files.flags(node) & Qt::ItemIsEditable)) return files.setData(node, name, Qt::EditRole);
    return QDir().rename(path, QFileInfo(path).dir().filePath(name));
  });
}

std::string TShellTreeView::Path() const {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return {};
  return QDir::toNativeSeparators(const_cast<TShellTreeModel&>(model_).FilePath(cur)).toStdString();
}

void TShellTreeView::SetPath(const std::string& path) {
  if (path.empty()) return;
  const QFileInfo fi(QString::fromStdString(path));
  if (!fi.isDir()) throw EShellPathError(path);
  const QModelIndex index = model_.IndexOf(fi.absoluteFilePath());
  if (!index.isValid()) throw EShellPathError(path);
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  setCurrentIndex(index);
  scrollTo(index);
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
  return FromQString(model_.data(node, Qt::DisplayRole).toString());
}

void TShellTreeView::CurrentChanged(const QModelIndex& current) {
  if (list_) list_->SetFolder(current.isValid() ? QDir::toNativeSeparators(model_.FilePath(current)) : QString());
  emit Change();
}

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
  dropTarget_ = target;
  emit DragDrop(fromList);
  dropTarget_ = QModelIndex();
  viewport()->update();
}

void TShellTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (dropTarget_.isValid() && index.row() == dropTarget_.row() && index.parent() == dropTarget_.parent()) {
    QStyleOptionViewItem o(option);
    o.state |= QStyle::State_Selected;
    QTreeView::drawRow(painter, o, index);
    return;
  }
  QTreeView::drawRow(painter, option, index);
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent* e) {
  const QModelIndex at = indexAt(viewport()->mapFromGlobal(e->globalPos()));
  if (!at.isValid()) return;
  setCurrentIndex(at);
  QMenu menu(this);
  QAction* open = menu.addAction(QStringLiteral("&Open"));
  QAction* rename = menu.addAction(QStringLiteral("Rena&me"));
  QAction* chosen = menu.exec(e->globalPos());
  if (chosen == open) QDesktopServices::openUrl(QUrl::fromLocalFile(model_.FilePath(at)));
  if (chosen == rename) edit(at);
}
