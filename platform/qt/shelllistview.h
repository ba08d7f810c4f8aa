#pragma once
// The file list: the chosen folder's folders and files in a details view, with multiple
// selection and per-row change events. It is read again only on request.

#include <QTreeView>
#include <string>

#include "platform/qt/selectionchanges.h"
#include "platform/qt/shelllistmodel.h"

class TShellListView : public QTreeView {
  Q_OBJECT

 public:
  explicit TShellListView(QWidget* parent = nullptr);

  // Shows the folder's contents; the selection starts empty and no change is reported.
  void SetFolder(const QString& folder);
  QString Folder() const { return folder_; }
  // The folder `from` was renamed to `to`: a list on it or below it shows the same rows
  // under the new path.
  void FolderRenamed(const QString& from, const QString& to);
  // Reads the current folder again; the focused row stays selected if it still exists.
  void Refresh();
  void SetFolderRenamer(TShellListModel::TFolderRenamer renamer) { model_.SetFolderRenamer(std::move(renamer)); }

  int Count() const { return static_cast<int>(model_.Rows().size()); }
  std::string Caption(int i) const;
  std::string PathName(int i) const;
  bool IsFolder(int i) const;
  // The states as the change events have reported them so far.
  bool Selected(int i) const { return changes_->Selected(i); }
  bool Focused(int i) const { return i >= 0 && i == changes_->Focus(); }
  int SelCount() const { return changes_->SelCount(); }
  void SetSelected(int i, bool selected);
  void ClearSelection();
  // Paints row i now if it is in view; nothing else of the list.
  void RepaintRow(int i);
  QModelIndex IndexOf(int row, int column = 0) const { return model_.index(row, column); }

 signals:
  // One row's state changed; -1 when the change concerns all rows at once.
  void Change(int item);
  // A folder was opened from the list.
  void FolderOpened(const QString& folder);
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void startDrag(Qt::DropActions actions) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void Open(int row);

  TShellListModel model_;
  QItemSelectionModel headerSelection_;  // the header's own: it never shows the rows' selection
  TSelectionChanges* changes_;  // owned as a child
  QString folder_;
  Qt::KeyboardModifiers pressModifiers_;
};
