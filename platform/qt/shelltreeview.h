#pragma once
// The folder tree, linked to the file list: the folder chosen here is the one the list
// shows. Files dragged from that list can be dropped onto its folders.

#include <QTreeView>
#include <stdexcept>
#include <string>

#include "platform/qt/shelltreemodel.h"

class TShellListView;

class EShellPathError : public std::runtime_error {
 public:
  explicit EShellPathError(const std::string& path) : std::runtime_error("Error setting path: \"" + path + "\"") {}
};

class TShellTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit TShellTreeView(QWidget* parent = nullptr);

  // Links the list: it shows the chosen folder, and renames its folders through the tree.
  void SetListView(TShellListView* list);
  // The chosen folder's path; empty when none is chosen.
  std::string Path() const;
  // Chooses the folder; EShellPathError for a path that is no folder.
  void SetPath(const std::string& path);
  // The node highlighted under a drag; invalid when there is none.
  QModelIndex DropTarget() const { return dropTarget_; }
  std::string NodeText(const QModelIndex& node) const;
  // What a drop does: `target` becomes the drop target while the drop is handled.
  void Drop(const QModelIndex& target, bool fromList);
  TShellTreeModel& Model() { return model_; }

 signals:
  // Another folder was chosen.
  void Change();
  // Something was dropped; fromList tells whether it came from the linked file list.
  void DragDrop(bool fromList);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void CurrentChanged(const QModelIndex& current);
  bool FromList(const QDropEvent* e) const;

  TShellTreeModel model_;
  TShellListView* list_ = nullptr;
  QPersistentModelIndex dropTarget_;
  bool keepCurrentInView_ = false;
};
