#include "platform/qt/selectionchanges.h"

#include <algorithm>

TSelectionChanges::TSelectionChanges(QItemSelectionModel* selection, QObject* parent)
    : QObject(parent), selection_(selection) {
  connect(selection_, &QItemSelectionModel::selectionChanged, this, &TSelectionChanges::Changed);
  connect(selection_, &QItemSelectionModel::currentChanged, this, &TSelectionChanges::Sync);
}

void TSelectionChanges::SetQuiet(bool quiet) {
  syncing_ = quiet;
  pending_ = false;
  touched_.clear();
}

void TSelectionChanges::Reset() {
  touched_.clear();
  shown_.assign(RowCount(), 0);
  count_ = 0;
  focus_ = -1;
}

std::size_t TSelectionChanges::RowCount() const {
  const QAbstractItemModel* model = selection_->model();
  return model ? static_cast<std::size_t>(std::max(model->rowCount(), 0)) : 0;
}

bool TSelectionChanges::Selected(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < shown_.size() && shown_[static_cast<std::size_t>(row)];
}

// Turns Qt's combined selection signals into one change event per row, in the order a
// list control reports them: deselections first (all at once without a row), then the
// focus, then selections (a range selected together without events of its own).
void TSelectionChanges::Changed(const QItemSelection& selected, const QItemSelection& deselected) {
  const int n = static_cast<int>(RowCount());
  for (const QItemSelection* part : {&deselected, &selected})
    for (const QItemSelectionRange& range : *part)
      for (int r = std::max(range.top(), 0); r <= range.bottom() && r < n; ++r) touched_.push_back(r);
  Sync();
}

void TSelectionChanges::Sync() {
  // A handler that changes the selection while the events go out gets its own round
  // afterwards.
  if (syncing_) {
    pending_ = true;
    return;
  }
  syncing_ = true;
  do {
    pending_ = false;
    SyncOnce();
  } while (pending_);
  syncing_ = false;
}

void TSelectionChanges::SyncOnce() {
  const std::size_t n = RowCount();
  shown_.resize(n, 0);
  std::vector<int> rows;
  rows.swap(touched_);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // A row counts as selected while any of its cells is: the selection's rows as sorted
  // spans, swept once beside the sorted rows.
  std::vector<std::pair<int, int>> spans;
  if (!rows.empty())
    for (const QItemSelectionRange& range : selection_->selection()) spans.emplace_back(range.top(), range.bottom());
  std::sort(spans.begin(), spans.end());
  std::size_t span = 0;
  int reach = -1;  // the last row covered by the spans that start at or before r
  std::vector<int> deselected, selected;
  for (int r : rows) {
    if (static_cast<std::size_t>(r) >= n) continue;
    while (span < spans.size() && spans[span].first <= r) reach = std::max(reach, spans[span++].second);
    const bool now = reach >= r;
    const bool shown = shown_[static_cast<std::size_t>(r)] != 0;
    if (now && !shown) selected.push_back(r);
    if (!now && shown) deselected.push_back(r);
  }
  const QModelIndex cur = selection_->currentIndex();
  const int focus = cur.isValid() ? cur.row() : -1;

  for (int d : deselected) shown_[static_cast<std::size_t>(d)] = 0;
  count_ -= static_cast<int>(deselected.size());
  if (deselected.size() == 1) emit Change(deselected.front());
  if (deselected.size() > 1) emit Change(-1);

  if (focus != focus_) {
    const int old = focus_;
    focus_ = focus;
    if (old >= 0 && old < static_cast<int>(n)) emit Change(old);
    if (focus >= 0 && std::find(selected.begin(), selected.end(), focus) == selected.end()) emit Change(focus);
  }

  for (int s : selected) shown_[static_cast<std::size_t>(s)] = 1;
  count_ += static_cast<int>(selected.size());
  if (selected.size() == 1) emit Change(selected.front());
  if (selected.size() > 1 && std::find(selected.begin(), selected.end(), focus) != selected.end()) emit Change(focus);
}
