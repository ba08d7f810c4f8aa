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
  void Sync();
  void SyncOnce();
  std::size_t RowCount() const;

  QItemSelectionModel* selection_;
  std::vector<char> shown_;
  int count_ = 0;
  int focus_ = -1;
  bool syncing_ = false;
  bool pending_ = false;
};
