#pragma once
// The folder tree and the file list, linked: the folder chosen in the tree is the one
// the list shows. Neither watches the file system; the list is read again on request.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QTreeView>
#include <stdexcept>
#include <string>
#include <vector>

class TShellListView;

class EShellPathError : public std::runtime_error {
 public:
  explicit EShellPathError(const std::string& path) : std::runtime_error("Error setting path: \"" + path + "\"") {}
};

// The rows of one folder: its folders, then its files, each sorted by name.
class TShellListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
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
};

class TShellListView : public QTreeView {
  Q_OBJECT

 public:
  static constexpr const char* DragMimeType = "application/x-ridescope-rows";

  explicit TShellListView(QWidget* parent = nullptr);

  // Shows the folder's contents; the selection starts empty and no change is reported.
  void SetFolder(const QString& folder);
  QString Folder() const { return folder_; }
  // Reads the current folder again; the focused row stays selected if it still exists.
  void Refresh();

  int Count() const { return static_cast<int>(model_.Rows().size()); }
  std::string Caption(int i) const;
  std::string PathName(int i) const;
  bool IsFolder(int i) const;
  // The states as the change events have reported them so far.
  bool Selected(int i) const;
  bool Focused(int i) const { return i == shownFocus_ && i >= 0; }
  int SelCount() const { return shownCount_; }
  void SetSelected(int i, bool selected);
  void ClearSelection();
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
  void Sync();
  void SyncOnce();
  void Open(int row);
  void ResetShown();

  TShellListModel model_;
  QString folder_;
  std::vector<char> shown_;
  int shownCount_ = 0;
  int shownFocus_ = -1;
  bool syncing_ = false;
  bool pending_ = false;
  Qt::KeyboardModifiers pressModifiers_;
};

// Folders only, from the file-system root (the drives on Windows).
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

class TShellTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit TShellTreeView(QWidget* parent = nullptr);

  void SetListView(TShellListView* list) { list_ = list; }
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
