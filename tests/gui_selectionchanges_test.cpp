// The per-row change events derived from a selection model alone, in the order a list
// control raises them.
#include <QStandardItemModel>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "platform/qt/selectionchanges.h"

namespace {

using Flags = QItemSelectionModel::SelectionFlags;
// The Rows flag widens a single index to its whole row, so selecting column 0 also takes column 1.
// Select adds to what is already selected.
constexpr auto kSelect = QItemSelectionModel::Select | QItemSelectionModel::Rows;
constexpr auto kDeselect = QItemSelectionModel::Deselect | QItemSelectionModel::Rows;
// Drops the previous selection first, so with a focus move it acts as a plain click does.
constexpr auto kClearAndSelect = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;

// A selection model with no view attached, and a record of what is raised for it. The members are
// built in the order declared: the selection needs the model, and the changes need the selection.
struct Rows {
  // Ten rows, 0 to 9; the second column makes it possible to leave a row only partly selected.
  QStandardItemModel model{10, 2};
  QItemSelectionModel selection{&model};
  TSelectionChanges changes{&selection};
  // In the order raised; -1 stands for a change of several rows that names none of them.
  std::vector<int> events;

  Rows() {
    QObject::connect(&changes, &TSelectionChanges::Change, [this](int item) { events.push_back(item); });
  }
  QModelIndex At(int row) { return model.index(row, 0); }
  // Both ends are included and both columns covered, so Range(2, 6) is five whole rows.
  QItemSelection Range(int top, int bottom) { return QItemSelection(At(top), model.index(bottom, 1)); }
  // Moves the current index and applies the flags to that row; with NoUpdate the focus moves alone
  // and the selection stays as it was.
  void Focus(int row, Flags flags) { selection.setCurrentIndex(At(row), flags); }
};

struct Case {
  const char* name;
  std::function<void(Rows&)> before;  // events of this part are not checked
  std::function<void(Rows&)> action;
  std::vector<int> expected;
};

class SelectionChanges : public testing::TestWithParam<Case> {};

TEST_P(SelectionChanges, RaisesTheListsEventsInOrder) {
  Rows rows;
  // A case that starts from the untouched model has no preparation, and calling an empty
  // std::function would throw.
  if (GetParam().before) GetParam().before(rows);
  rows.events.clear();
  GetParam().action(rows);
  EXPECT_EQ(rows.events, GetParam().expected);
}

// In ClickAnotherRow, row 3 loses focus and selection and is named twice, while row 5 gains both
// and is named once: 3, 3, 5. A range selected in one call is silent unless it holds the focused
// row, but deselecting several rows in one call gives a single -1.
const Case kCases[] = {
    {"ClickOneRow", nullptr, [](Rows& r) { r.Focus(3, kClearAndSelect); }, {3}},
    {"ClickAnotherRow", [](Rows& r) { r.Focus(3, kClearAndSelect); },
     [](Rows& r) { r.Focus(5, kClearAndSelect); }, {3, 3, 5}},
    {"RangeWithoutFocusRaisesNothing", nullptr, [](Rows& r) { r.selection.select(r.Range(2, 6), kSelect); }, {}},
    {"RangeHoldingTheFocusRaisesTheFocusedRow", [](Rows& r) { r.Focus(4, QItemSelectionModel::NoUpdate); },
     [](Rows& r) { r.selection.select(r.Range(2, 6), kSelect); }, {4}},
    {"FocusMovesWithoutSelection", [](Rows& r) { r.Focus(4, QItemSelectionModel::NoUpdate); },
     [](Rows& r) { r.Focus(7, QItemSelectionModel::NoUpdate); }, {4, 7}},
    {"DeselectOneOfSeveral", [](Rows& r) { r.selection.select(r.Range(2, 6), kSelect); },
     [](Rows& r) { r.selection.select(r.At(3), kDeselect); }, {3}},
    {"DeselectSeveralAtOnceHasNoRow", [](Rows& r) { r.selection.select(r.Range(2, 6), kSelect); },
     [](Rows& r) { r.selection.clearSelection(); }, {-1}},
    {"SingleRowsOneAtATime", nullptr,
     [](Rows& r) {
       // Two calls of one row each, so both rows are named although neither has the focus.
       r.selection.select(r.At(1), kSelect);
       r.selection.select(r.At(8), kSelect);
     },
     {1, 8}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SelectionChanges, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A handler that changes the selection while events go out sees its change reported in
// a round of its own, after the current one, not nested inside it.
TEST(SelectionChangesReentry, ChangeFromAHandlerComesAfterTheCurrentRound) {
  Rows rows;
  bool once = false;
  // Connected after the recorder in Rows, so the 2 is already stored when this runs.
  QObject::connect(&rows.changes, &TSelectionChanges::Change, [&](int item) {
    if (item == 2 && !once) {
      once = true;
      rows.selection.select(rows.At(6), kSelect);
      rows.events.push_back(100);  // marks where the handler ran
    }
  });
  rows.Focus(2, kClearAndSelect);
  // A nested report would have put the 6 before the 100.
  EXPECT_EQ(rows.events, (std::vector<int>{2, 100, 6}));
  EXPECT_EQ(rows.changes.SelCount(), 2);
  EXPECT_TRUE(rows.changes.Selected(6));
}

TEST(SelectionChangesQuiet, ResetForgetsAndRaisesNothing) {
  Rows rows;
  rows.Focus(2, kClearAndSelect);
  // Selects a second row without moving the focus, so there are two selected rows and a focus to
  // forget.
  rows.selection.select(rows.At(4), kSelect);
  rows.changes.SetQuiet(true);
  rows.selection.clearSelection();
  rows.selection.clearCurrentIndex();
  rows.changes.Reset();
  rows.changes.SetQuiet(false);
  rows.events.clear();
  EXPECT_EQ(rows.changes.SelCount(), 0);
  EXPECT_EQ(rows.changes.Focus(), -1);
  EXPECT_FALSE(rows.changes.Selected(2));
  rows.Focus(5, kClearAndSelect);
  // Had row 2 been remembered as selected or focused, its loss would be reported before the 5, as
  // in ClickAnotherRow.
  EXPECT_EQ(rows.events, (std::vector<int>{5}));
}

// The states read back are the ones the events have reported.
TEST(SelectionChangesStates, FollowTheReportedEvents) {
  Rows rows;
  rows.Focus(1, kClearAndSelect);
  rows.selection.select(rows.Range(3, 5), kSelect);
  // Row 1 from the click plus rows 3 to 5; selecting the range leaves the focus on row 1.
  EXPECT_EQ(rows.changes.SelCount(), 4);
  EXPECT_EQ(rows.changes.Focus(), 1);
  for (int row : {1, 3, 4, 5}) EXPECT_TRUE(rows.changes.Selected(row)) << row;
  // Rows -1 and 10 lie outside the model and simply read as not selected.
  for (int row : {0, 2, 6, -1, 10}) EXPECT_FALSE(rows.changes.Selected(row)) << row;
}

// Only the rows a change names are looked at again: the states after overlapping,
// partial and splitting changes are still those of the whole selection.
struct StateCase {
  const char* name;
  std::function<void(Rows&)> action;
  std::vector<int> events, selected;
};

class SelectionChangesAfterSteps : public testing::TestWithParam<StateCase> {};

TEST_P(SelectionChangesAfterSteps, StatesMatchTheSelection) {
  Rows rows;
  GetParam().action(rows);
  // Unlike in Case, the events of every step count here, preparation included.
  EXPECT_EQ(rows.events, GetParam().events);
  std::vector<int> selected;
  for (int r = 0; r < 10; ++r) {
    if (rows.changes.Selected(r)) selected.push_back(r);
    // A row counts as selected while any one of its cells is, which isRowSelected would deny for a
    // partly selected row.
    EXPECT_EQ(rows.changes.Selected(r), rows.selection.rowIntersectsSelection(r, {})) << "row " << r;
  }
  EXPECT_EQ(selected, GetParam().selected);
  EXPECT_EQ(rows.changes.SelCount(), static_cast<int>(selected.size()));
}

const StateCase kStateCases[] = {
    {"OverlappingRanges",
     [](Rows& r) {
       r.selection.select(r.Range(2, 6), kSelect);
       // Rows 4 to 6 are selected twice but counted once, which leaves seven rows.
       r.selection.select(r.Range(4, 8), kSelect);
     },
     {}, {2, 3, 4, 5, 6, 7, 8}},
    {"OneCellOfARowLeftSelected",
     [](Rows& r) {
       r.selection.select(r.At(3), kSelect);
       // Column 1 stays selected, so the row's state does not change and no second event follows.
       r.selection.select(r.At(3), QItemSelectionModel::Deselect);  // column 0 only
     },
     {3}, {3}},
    {"LastCellOfARowDeselected",
     [](Rows& r) {
       r.selection.select(r.At(3), kSelect);
       r.selection.select(r.At(3), QItemSelectionModel::Deselect);
       // With its last cell gone the row is deselected, which raises the second 3.
       r.selection.select(r.model.index(3, 1), QItemSelectionModel::Deselect);
     },
     {3, 3}, {}},
    {"RangeSplitInTheMiddle",
     [](Rows& r) {
       r.selection.select(r.Range(1, 7), kSelect);
       // Two rows go in one call, hence one -1; rows 1 to 2 and 5 to 7 remain.
       r.selection.select(r.Range(3, 4), kDeselect);
     },
     {-1}, {1, 2, 5, 6, 7}},
    {"ScatteredRowsCleared",
     [](Rows& r) {
       for (int row : {0, 2, 5, 9}) r.selection.select(r.At(row), kSelect);
       r.selection.clearSelection();
     },
     {0, 2, 5, 9, -1}, {}},
    {"ToggleAcrossARange",
     [](Rows& r) {
       r.selection.select(r.Range(2, 4), kSelect);
       // Rows 3 and 4 go off while 5 and 6 come on; the two deselected rows give the one -1, and
       // the newly selected ones add nothing.
       r.selection.select(r.Range(3, 6), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
     },
     {-1}, {2, 5, 6}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SelectionChangesAfterSteps, testing::ValuesIn(kStateCases),
                         [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

}  // namespace
