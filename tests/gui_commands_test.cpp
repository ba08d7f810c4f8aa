// The View menu's commands over folders of real and built files.
#include <gtest/gtest.h>

#include <QMenu>
#include <filesystem>

#include "browser/main.h"
#include "expected_reports.h"
#include "gui_support.h"
#include "ui_main.h"

namespace fs = std::filesystem;

namespace {

// Builds the text area's expected lines: the reports in the given order with a line of 31 dashes
// between neighbours. Three files give two separators, one file gives none, and no files give an
// empty result.
std::vector<std::string> ReportsOf(const std::vector<std::string>& files) {
  std::vector<std::string> lines;
  bool first = true;
  for (const auto& f : files) {
    if (!first) lines.push_back(std::string(31, '-'));
    first = false;
    const auto& report = ExpectedReportOf(f);
    lines.insert(lines.end(), report.begin(), report.end());
  }
  return lines;
}

// Returns captions in row order, whatever order the rows were selected in, so expected lists have
// to follow the list's sorting.
std::vector<std::string> SelectedCaptions(TShellListView* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->Count(); ++i)
    if (list->Selected(i)) out.push_back(list->Caption(i));
  return out;
}

// Opens the window on a folder with every available file that has an expected report, one DAT
// file, and a folder that carries a design's extension.
class SelectAll : public WindowOnFolder {
 protected:
  void SetUp() override {
    std::vector<std::string> names = {"BALLN.DAT"};
    for (const auto& r : ExpectedReports()) names.push_back(r.File);
    // The commands run over the files that are there; the tests then say which were not.
    missing = MissingTestData(names);
    CopyTestData(dir, AvailableTestData(names));
    fs::create_directory(dir.Path() / "sub.td6");  // a folder named like a design, sorted first
    // Opening comes last because the list does not watch the file system; files added later would
    // need a refresh to appear.
    Open();
  }
  void Run(const char* action) { form->findChild<QAction*>(action)->trigger(); }
  // GTEST_SKIP returns only from this helper, not from the test that calls it. The tests therefore
  // call it as their last statement, after all checks on the available files have run.
  void SkipWhenFilesAreMissing() {
    if (!missing.empty()) GTEST_SKIP() << "checked only the files that are there; " << missing;
  }

  std::string missing;
};

// Runs the command twice: first with the folder row in place, so the run breaks off, then without
// it, so the run reaches the end. Both must release the controls, the flag and the cursor.
TEST_F(SelectAll, SequelFilesAreSelectedAndReportedWithSeparators) {
  ClickRow(list, RowOf(list, "raptor.td4"));
  // Combined with AND at each call of the hook, so a single moment with a control enabled or the
  // flag unset stays visible at the end.
  bool heldOff = true;
  ui.OnProcessMessages = [&] {
    heldOff = heldOff && !form->findChild<QAction*>("RefreshDirectory")->isEnabled() &&
              !form->ShellTreeView1()->isEnabled() && SelectingAll;
  };
  // Drops whatever opening the window and clicking recorded, so that the exact comparison below
  // sees this command's errors alone.
  ui.Errors.clear();
  Run("SelectAllRCT2files1");
  // The folder row sub.td6 cannot be opened: the run ends there with the error shown.
  ASSERT_EQ(ui.Errors, std::vector<std::string>{"Cannot open file " + (dir.Path() / "sub.td6").string()});
  EXPECT_FALSE(SelectingAll);
  EXPECT_EQ(ui.cursor, crDefault);
  EXPECT_TRUE(form->findChild<QAction*>("RefreshDirectory")->isEnabled());
  EXPECT_TRUE(form->ShellTreeView1()->isEnabled());
  EXPECT_TRUE(SelectedCaptions(list).empty());

  // The row disappears only with the refresh that follows; removing the folder alone would leave
  // it listed.
  fs::remove(dir.Path() / "sub.td6");
  form->findChild<QAction*>("RefreshDirectory")->trigger();
  // The broken-off run counted too, and the check below expects exactly one call per row of the
  // second run.
  ui.ProcessedMessages = 0;
  Run("SelectAllRCT2files1");
  // Written in the list's order, which ignores case: "Frosty" stands between "bpb" and "Jolly".
  // Files that are not there are dropped, so the comparison holds for a partial set as well.
  const std::vector<std::string> sequel = AvailableTestData({"blackwidow.td6", "bpb.sv6", "Frosty Frolics.sv6",
                                                 "Jolly Jingle Jamboree.sc6", "mine-train-gold-rush.td6",
                                                 "mischief.td6", "My test park.sc6",
                                                 "small_park_with_ferris_wheel.sv6", "woodchip.td6"});
  EXPECT_EQ(SelectedCaptions(list), sequel);
  EXPECT_EQ(MemoLines(*form), ReportsOf(sequel));
  // Count() covers all rows, so rows of other versions must process events too, not just the nine
  // or fewer that get selected.
  EXPECT_EQ(ui.ProcessedMessages, list->Count()) << "events processed after every row";
  EXPECT_TRUE(heldOff);
  EXPECT_FALSE(SelectingAll);
  EXPECT_EQ(ui.cursor, crDefault);
  EXPECT_GE(ui.HourGlassShown, 1);
  SkipWhenFilesAreMissing();
}

// The first run happens with the folder still listed, and its errors are discarded. What counts is
// that the second run, after the refresh, is complete and free of errors.
TEST_F(SelectAll, FirstGameVersions) {
  Run("SelectAllLLfiles1");
  fs::remove(dir.Path() / "sub.td6");
  form->findChild<QAction*>("RefreshDirectory")->trigger();
  ui.Errors.clear();
  Run("SelectAllLLfiles1");
  EXPECT_TRUE(ui.Errors.empty());
  const std::vector<std::string> loopy = AvailableTestData({"raptor.td4", "SC30.SC4"});
  EXPECT_EQ(SelectedCaptions(list), loopy);
  EXPECT_EQ(MemoLines(*form), ReportsOf(loopy));
  // No file here belongs to this version, so the selection and text of the run before must be
  // cleared, not kept.
  Run("SelectAllOriginalRCTfiles1");
  EXPECT_TRUE(SelectedCaptions(list).empty());
  EXPECT_TRUE(MemoLines(*form).empty());
  Run("SelectAllCFAAfiles1");
  EXPECT_TRUE(SelectedCaptions(list).empty());
  // The preview ends as the last row leaves it (a track design empties it).
  EXPECT_EQ(ObjectImageBitmap->Width(), 0);
  SkipWhenFilesAreMissing();
}

// An unknown code must return before it changes anything: the clicked row and its report stay, and
// SelectingAll is not left set.
TEST_F(SelectAll, OtherVersionCodesDoNothing) {
  ClickRow(list, RowOf(list, "raptor.td4"));
  const auto before = MemoLines(*form);
  for (int v : {-1, 4, 100}) {
    form->SelectAllOfVersion(v);
    EXPECT_FALSE(SelectingAll);
    EXPECT_EQ(MemoLines(*form), before);
    EXPECT_EQ(SelectedCaptions(list), std::vector<std::string>{"raptor.td4"});
  }
}

// A folder's files, the row clicked, and the rows selected after the command. The design itself
// belongs in `selected`.
struct MatchCase {
  const char* name;
  std::vector<std::string> files;
  std::string design;
  std::vector<std::string> selected;
};

class MatchingTP4s : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchingTP4s, SelectsThePictureRightAfterTheDesign) {
  const MatchCase& c = GetParam();
  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  // Empty files are enough, because the pairing is expected to depend on names alone.
  for (const auto& f : c.files) CreateFile(dir / f, {});
  auto form = OpenWindow(dir.Path().string());
  TShellListView* list = form->ShellListView1();
  ClickRow(list, RowOf(list, c.design));
  const auto memo = MemoLines(*form);
  form->findChild<QAction*>("SelectMatchingTP4s")->trigger();
  EXPECT_EQ(SelectedCaptions(list), c.selected);
  EXPECT_EQ(MemoLines(*form), memo) << "the text area is not touched";
}

// The search runs down from the design. In PassesOverOtherExtensions, PARK.TD6 has the same base
// name and is stepped over to reach PARK.TP4; in OtherNameStops, PARKS is a different base name
// and ends it. In LastRow the picture sorts above the design, so it is not found. The case names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchingTP4s,
    ::testing::Values(MatchCase{"Next", {"PARK.TD4", "PARK.TP4"}, "PARK.TD4", {"PARK.TD4", "PARK.TP4"}},
                      MatchCase{"PassesOverOtherExtensions",
                                {"PARK.TD4", "PARK.TD6", "PARK.TP4"},
                                "PARK.TD4",
                                {"PARK.TD4", "PARK.TP4"}},
                      MatchCase{"OtherNameStops", {"PARK.TD4", "PARKS.TP4"}, "PARK.TD4", {"PARK.TD4"}},
                      MatchCase{"CaseIgnored", {"park.td4", "PARK.TP4"}, "park.td4", {"park.td4", "PARK.TP4"}},
                      MatchCase{"LastRow", {"A.TP4", "Z.TD4"}, "Z.TD4", {"Z.TD4"}},
                      MatchCase{"NotADesign", {"PARK.TD6", "PARK.TP4"}, "PARK.TD6", {"PARK.TD6"}}),
    [](const auto& info) { return std::string(info.param.name); });

using Refresh = WindowOnFolder;

// Both rows are selected before the refresh, but only woodchip.td6, clicked last, has the focus
// and survives. It must be found again by name: mischief.td6 sorts first and moves it from row 1
// to row 2.
TEST_F(Refresh, DirectoryShowsNewFilesAndKeepsTheFocusedRow) {
  CopyTestData(dir, {"woodchip.td6", "raptor.td4"});
  Open();
  ClickRow(list, RowOf(list, "raptor.td4"));
  ClickRow(list, RowOf(list, "woodchip.td6"), Qt::ControlModifier);
  fs::copy_file(PathFromUtf8(TestData("mischief.td6")), dir.Path() / "mischief.td6");
  EXPECT_EQ(list->Count(), 2) << "no watching of the file system";
  form->findChild<QAction*>("RefreshDirectory")->trigger();
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(SelectedCaptions(list), std::vector<std::string>{"woodchip.td6"});
  EXPECT_EQ(MemoLines(*form), ReportsOf({"woodchip.td6"}));
}

// Opening the folder selects no row, so the command has no file to describe and must cope with
// that.
TEST_F(Refresh, DescriptionWithNothingSelectedLeavesTheTextEmpty) {
  CopyTestData(dir, {"woodchip.td6"});
  Open();
  form->findChild<QAction*>("RefreshDescription")->trigger();
  EXPECT_TRUE(MemoLines(*form).empty());
}

}  // namespace
