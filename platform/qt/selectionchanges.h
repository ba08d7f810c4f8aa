#pragma once
// Turns a selection model's combined signals into the per-row change events of a list
// control, and remembers the states as they were reported.

#include <QItemSelectionModel>
#include <QObject>
#include <vector>

class TSelectionChanges : public QObject {
  Q_OBJECT

 public:
  explicit TSelectionChanges(QItemSelectionModel* selection, QObject* parent = nullptr);

  // While quiet, changes are not reported; the caller resets afterwards.
  void SetQuiet(bool quiet);
  // Every row unselected and none focused, as if reported so; reports nothing.
  void Reset();

  bool Selected(int row) const;
  int Focus() const { return focus_; }
  int SelCount() const { return count_; }

 signals:
  // One row's state changed; -1 when the change concerns all rows at once.
  void Change(int item);

 private:
  void Changed(const QItemSelection& selected, const QItemSelection& deselected);
  void Sync();
  void SyncOnce();
  std::size_t RowCount() const;

  QItemSelectionModel* selection_;
  std::vector<char> shown_;
  // Rows whose state may differ from the one reported, in no order: only what a change
  // touched is looked at again, so a change costs the rows it names, not the folder.
  std::vector<int> touched_;
  int count_ = 0;
  int focus_ = -1;
  bool syncing_ = false;
  bool pending_ = false;
};
