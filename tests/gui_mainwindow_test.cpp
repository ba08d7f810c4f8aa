// The main window driven as a user drives it: start-up, layout, selecting rows.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "browser/main.h"
#include "expected_reports.h"
#include "gui_support.h"
#include "object_fixtures.h"
#include "platform/qt/application.h"
#include "platform/qt/design.h"
#include "platform/qt/paintbox.h"
#include "platform/qt/panel.h"
#include "platform/qt/splitter.h"
#include "sequel_fixture.h"
#include "ui_main.h"

namespace fs = std::filesystem;

namespace {

// Resolves symbolic links and dot parts so that two spellings of one folder compare equal. The
// path must exist, as fs::canonical throws for one that does not.
std::string Canonical(const fs::path& p) { return fs::canonical(p).string(); }

// Escapes a path for a quoted registry value: each backslash or quote gets a backslash in front,
// so C:\a is written as C:\\a. A path with neither comes back unchanged.
std::string RegPath(const std::string& p) {
  std::string out;
  for (char c : p) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// Four backslashes in the source are two in the text, which is how the registry file writes one
// separator inside a key name. The line break at the end lets a value line follow directly.
const char* const Rct2Key = "[Software\\\\Infogrames\\\\RollerCoaster Tycoon 2 Setup] 1700000000\n";
const char* const Rct1Key = "[Software\\\\Fish Technology Group\\\\RollerCoaster Tycoon Setup] 1700000000\n";

// A null rct2 or rct1 leaves that key out of the registry altogether, while an empty string writes
// the key without a Path value. The two cases lead to different folders.
struct StartCase {
  const char* name;
  // Which folders the keys name: "rct2", "rct1", "missing", "" (no value), "dword".
  const char* rct2;
  const char* rct1;
  const char* opens;  // "rct2", "rct1" or "cwd"
  // The word "missing" stands in for the full message, which the test builds itself because the
  // temporary folder's name is known only at run time.
  const char* error;  // expected error box text, or ""
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUp, OpensTheRecordedFolderOrTheCurrentDirectory) {
  const StartCase& c = GetParam();
  IsolatedStart start;
  RecordingUi ui;
  TempDir rct2Folder, rct1Folder;
  // A name inside an existing temporary folder that is never created, so the path is well formed
  // but leads nowhere.
  const std::string missing = (rct2Folder.Path() / "gone").string();
  // Turns the word from the case into the value line under its key. The empty string matches none
  // of the words and falls through to a value named Other, so the key exists but has no Path.
  auto value = [&](const char* which) -> std::string {
    const std::string w = which;
    if (w == "rct2") return "\"Path\"=\"" + RegPath(rct2Folder.Path().string()) + "\"\n";
    if (w == "rct1") return "\"Path\"=\"" + RegPath(rct1Folder.Path().string()) + "\"\n";
    if (w == "missing") return "\"Path\"=\"" + RegPath(missing) + "\"\n";
    if (w == "dword") return "\"Path\"=dword:00000001\n";
    return "\"Other\"=\"x\"\n";
  };
  std::string reg;
  // The test is on the pointer, not on the text: an empty string still writes the key.
  if (c.rct2) reg += std::string(Rct2Key) + value(c.rct2) + "\n";
  if (c.rct1) reg += std::string(Rct1Key) + value(c.rct1) + "\n";
  // Has to be on disk before the form is made, since the form looks up its folder while it is
  // being constructed and nothing below opens one.
  start.WriteSystemReg(reg);

  TMainForm form;
  const std::string opens = c.opens;
  const fs::path expected = opens == "rct2" ? rct2Folder.Path() : opens == "rct1" ? rct1Folder.Path() : start.WorkDir().Path();
  // The folder is compared in canonical form because the temporary path may be spelled through a
  // link. The list and the tree are then compared as plain text, so those two must agree on the
  // spelling as well.
  EXPECT_EQ(Canonical(form.ShellTreeView1()->Path()), Canonical(expected));
  EXPECT_EQ(form.ShellListView1()->Folder().toStdString(), form.ShellTreeView1()->Path());
  std::string error = c.error;
  if (error == "missing") error = "Error setting path: \"" + missing + "\"";
  // Without an expected error the list must be empty; otherwise the whole list is compared, so a
  // second box would fail the test too.
  if (error.empty())
    EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
  else
    EXPECT_EQ(ui.Errors, std::vector<std::string>{error});
  // Start-up always completes with every object of the run.
  EXPECT_TRUE(ObjectReader && TrackImageBitmap && ObjectImageBitmap && ChunkStreams);
  EXPECT_TRUE(form.Memo1()->toPlainText().isEmpty());
  // The preview starts as kind 1 even though there is no picture yet; a bitmap width of 0 is what
  // marks it as empty.
  EXPECT_EQ(PreviewKind, 1);
  EXPECT_EQ(TrackImageBitmap->Width(), 0);
  EXPECT_EQ(ObjectImageBitmap->Width(), 0);
  EXPECT_EQ(SeparatorLine, std::string(31, '-'));
}

// Once the sequel's key exists it alone decides. With no Path, a missing folder or a value of the
// wrong type, the window opens the current directory, even though the first game's key names a
// good folder in each of those cases.
INSTANTIATE_TEST_SUITE_P(
    Registry, StartUp,
    ::testing::Values(StartCase{"Neither", nullptr, nullptr, "cwd", ""},
                      StartCase{"SequelOnly", "rct2", nullptr, "rct2", ""},
                      StartCase{"FirstGameOnly", nullptr, "rct1", "rct1", ""},
                      StartCase{"BothTakeTheSequel", "rct2", "rct1", "rct2", ""},
                      StartCase{"SequelKeyWithoutPath", "", "rct1", "cwd", ""},
                      StartCase{"MissingFolder", "missing", "rct1", "cwd", "missing"},
                      StartCase{"NotAString", "dword", "rct1", "cwd", "Invalid data type for 'Path'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The value spells the folder PROGRAM FILES while the disk has Program Files, so the lookup must
// ignore case as well as map the drive letter.
TEST(StartUpWine, DrivePathsMapThroughThePrefixAnd64BitNode) {
  IsolatedStart start;
  RecordingUi ui;
  const fs::path game = start.Prefix().Path() / "drive_c" / "Program Files" / "Infogrames" / "RCT2";
  fs::create_directories(game);
  fs::create_directories(start.Prefix().Path() / "dosdevices");
  // The link target is relative to the dosdevices folder that holds the link, so it leads to
  // drive_c beside it.
  fs::create_directory_symlink("../drive_c", start.Prefix().Path() / "dosdevices" / "c:");
  // Only the key under Wow6432Node is written, so the folder can be found only if the search looks
  // there too.
  start.WriteSystemReg(
      "[Software\\\\Wow6432Node\\\\Infogrames\\\\RollerCoaster Tycoon 2 Setup] 1\n"
      "\"Path\"=\"C:\\\\PROGRAM FILES\\\\Infogrames\\\\RCT2\"\n");
  TMainForm form;
  EXPECT_EQ(Canonical(form.ShellTreeView1()->Path()), Canonical(game));
  EXPECT_TRUE(ui.Errors.empty());
}

TEST(Window, ControlsMenuAndDesignLayout) {
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  EXPECT_EQ(form.windowTitle(), "Ridescope");
  // Looks the widgets up by object name. The menu bar and its menus are widgets as well, so one
  // loop covers them with the panels.
  for (const char* name : {"UpperMainPanel", "VerticalSplitter", "LowerMainPanel", "UpperLeftPanel", "ShellTreeView1",
                           "UpperHorizSplitter", "UpperRightPanel", "ShellListView1", "Memo1", "LowerHorizSplitter",
                           "LowerRightPanel", "PaintBox1", "MainMenu", "FileMenu", "View1", "Help1"})
    EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  struct Item {
    const char* name;
    const char* text;
  };
  // N1 and N2 are entries with empty text. Their names are checked like the others, so a renamed
  // action fails here before a test that triggers it by name finds a null pointer.
  for (const Item& i : {Item{"ExitItem", "E&xit"}, Item{"RefreshDescription", "Refresh Description"},
                        Item{"RefreshDirectory", "Refresh Directory"}, Item{"N1", ""},
                        Item{"SelectAllOriginalRCTfiles1", "Select All Original RCT files"},
                        Item{"SelectAllCFAAfiles1", "Select All CF/AA files"},
                        Item{"SelectAllLLfiles1", "Select All LL files"},
                        Item{"SelectAllRCT2files1", "Select All RCT2 files"}, Item{"N2", ""},
                        Item{"SelectMatchingTP4s", "Select Matching TP4's"}, Item{"About1", "&About..."}}) {
    auto* a = form.findChild<QAction*>(i.name);
    ASSERT_NE(a, nullptr) << i.name;
    EXPECT_EQ(a->text().toStdString(), i.text);
  }
  EXPECT_EQ(form.findChild<QAction*>("ExitItem")->shortcut(), QKeySequence("Alt+X"));
  // Ratios from the design layout.
  EXPECT_FLOAT_EQ(UpperHeightRatio, 260.0f / 417.0f);
  EXPECT_FLOAT_EQ(TreeWidthRatio, 209.0f / 595.0f);
  EXPECT_FLOAT_EQ(PreviewWidthRatio, 194.0f / 595.0f);
}

TEST(Window, ResizeKeepsProportionsAndTruncates) {
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, FaultLimitMs));
  auto& f = form.Form();
  // Shown at its design client height, the float ratio times 417 lies just below 260.
  ASSERT_EQ(f.ClientArea->height(), 417);
  // The height is cut to a whole number, not rounded: a product just under 260 becomes 259.
  EXPECT_EQ(f.UpperMainPanel->height(), 259);
  // The ratio is taken again from the height the panel really got, so it moves from 260/417 to
  // 259/417 after the first layout.
  EXPECT_FLOAT_EQ(UpperHeightRatio, 259.0f / 417.0f);

  // Only the client area grows with the window, so adding 417 to the outer height doubles it from
  // 417 to 834. The width is doubled without regard to its exact value.
  form.resize(form.width() * 2, form.height() + 417);
  QApplication::processEvents();
  EXPECT_EQ(f.ClientArea->height(), 834);
  // 834 * 259 / 417 is 518. The margin of 1 allows for the cut to a whole number.
  EXPECT_NEAR(f.UpperMainPanel->height(), 518, 1);
  EXPECT_NEAR(f.UpperLeftPanel->width(), f.UpperMainPanel->width() * 209 / 595, 2);
  EXPECT_NEAR(f.LowerRightPanel->width(), f.LowerMainPanel->width() * 194 / 595, 2);
  // The children fill their halves.
  EXPECT_EQ(f.LowerMainPanel->geometry().bottom(), f.ClientArea->height() - 1);
  // QRect::right() is the last column inside the rectangle, hence the width less 1.
  EXPECT_EQ(f.ShellListView1->geometry().right(), f.UpperRightPanel->width() - 1);

  // A splitter changes only its own ratio; the next resize applies it.
  const float tree = TreeWidthRatio, preview = PreviewWidthRatio;
  // The upper half goes from about 518 to 418, so its ratio becomes 418 / 834, about 0.50.
  f.VerticalSplitter->MoveBy(-100);
  EXPECT_NEAR(UpperHeightRatio, (518.0f - 100) / 834, 0.003);
  // Exact comparison of floats is right here: the value must not have been computed again at all,
  // not even to nearly the same number.
  EXPECT_EQ(TreeWidthRatio, tree);
  EXPECT_EQ(PreviewWidthRatio, preview);
  const int upper = f.UpperMainPanel->height();
  // The client height falls from 834 to 634, and with the dragged ratio the upper half should be
  // about 317. The ratio set by the splitter has to survive this resize.
  form.resize(form.width(), form.height() - 200);
  QApplication::processEvents();
  EXPECT_LT(f.UpperMainPanel->height(), upper);
  EXPECT_NEAR(static_cast<float>(f.UpperMainPanel->height()) / f.ClientArea->height(), (518.0f - 100) / 834, 0.01);

  // Never smaller than 300 x 300 with the frame, and no panel below its minimum.
  form.resize(50, 50);
  QApplication::processEvents();
  EXPECT_GE(form.frameGeometry().width(), 300);
  EXPECT_GE(form.frameGeometry().height(), 300);
  // The drags go far past the edge on purpose; the splitter must stop at the minimum of the panel
  // that is being squeezed.
  f.VerticalSplitter->MoveBy(-1000);
  EXPECT_GE(f.UpperMainPanel->height(), 40);
  f.UpperHorizSplitter->MoveBy(5000);
  EXPECT_GE(f.UpperRightPanel->width(), 30);
}

TEST(Window, ExitClosesTheWindow) {
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, FaultLimitMs));
  QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  // Closing only hides the form, which lives on the stack here, so it can be shown again to try
  // the menu action without the shortcut.
  form.show();
  form.findChild<QAction*>("ExitItem")->trigger();
  EXPECT_FALSE(form.isVisible());
}

// A folder of files whose reports are short and known.
class Selecting : public WindowOnFolder {
 protected:
  // The new names fix the row order that the tests rely on: 0 is a.td6, 1 is b.td6, 2 is c.txt and
  // 3 is d.TD6.
  void SetUp() override {
    CopyTestData(dir, {"woodchip.td6", "mischief.td6"});
    fs::rename(dir.Path() / "woodchip.td6", dir.Path() / "a.td6");
    fs::rename(dir.Path() / "mischief.td6", dir.Path() / "b.td6");
    CreateFile(dir / "c.txt", {1, 2, 3});
    // The extension of a track design over eight bytes that give no version, for the one-line
    // answer.
    CreateFile(dir / "d.TD6", {9, 9, 9, 9, 9, 9, 9, 9});
    Open();
    // A fatal failure in SetUp keeps the test body from running, so no test clicks on rows that
    // are not there.
    ASSERT_EQ(list->Count(), 4);
  }
  std::vector<std::string> ReportOf(const char* name, const char* source, bool separator) {
    std::vector<std::string> lines;
    if (separator) lines.push_back(std::string(31, '-'));
    const auto& report = ExpectedReportOf(source);
    lines.insert(lines.end(), report.begin(), report.end());
    lines[separator ? 1 : 0] = std::string("File Name : ") + name;
    return lines;
  }
  std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST_F(Selecting, ClickReportsCtrlClickAppendsWithSeparator) {
  ClickRow(list, 0);
  const auto a = ReportOf("a.td6", "woodchip.td6", false);
  EXPECT_EQ(MemoLines(*form), a);
  ClickRow(list, 1, Qt::ControlModifier);
  const auto ab = Concat(a, ReportOf("b.td6", "mischief.td6", true));
  EXPECT_EQ(MemoLines(*form), ab);
  // Deselecting one keeps its report; selecting it again while b stays writes nothing.
  ClickRow(list, 0, Qt::ControlModifier);
  EXPECT_EQ(MemoLines(*form), ab);
  // The flag outlives the deselection, and this is why selecting the row again adds no second copy
  // of its report.
  EXPECT_TRUE(DescribedItems[0]);
  ClickRow(list, 0, Qt::ControlModifier);
  EXPECT_EQ(MemoLines(*form), ab);
  EXPECT_EQ(list->SelCount(), 2);
  // A plain click on a row of the selection keeps it described; one on a row outside it
  // starts over with that row's report alone.
  ClickRow(list, 1);
  EXPECT_EQ(MemoLines(*form), ab);
  ClickRow(list, 0);
  EXPECT_EQ(MemoLines(*form), a);
}

TEST_F(Selecting, ClickOnEmptySpaceClearsEverything) {
  ClickRow(list, 0);
  ClickRow(list, 1, Qt::ControlModifier);
  ClickEmptySpace(list);
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_TRUE(MemoLines(*form).empty());
  EXPECT_FALSE(DescribedItems[0]);
  EXPECT_FALSE(DescribedItems[1]);
}

TEST_F(Selecting, ShiftClickReportsOnlyTheFocusedRow) {
  ClickRow(list, 2);  // c.txt: no report
  EXPECT_TRUE(MemoLines(*form).empty());
  ClickRow(list, 0, Qt::ShiftModifier);
  // Rows a and b join the selection together: only the focused row a is reported.
  EXPECT_EQ(list->SelCount(), 3);
  // The separator is expected although the memo was empty before the click, because c.txt was
  // already selected and wrote nothing.
  EXPECT_EQ(MemoLines(*form), ReportOf("a.td6", "woodchip.td6", true));
  // Refresh Description then writes all selected rows, the first without a separator.
  form->findChild<QAction*>("RefreshDescription")->trigger();
  // c.txt is still among the three selected rows but adds neither a report nor a separator.
  EXPECT_EQ(MemoLines(*form), Concat(ReportOf("a.td6", "woodchip.td6", false), ReportOf("b.td6", "mischief.td6", true)));
}

TEST_F(Selecting, UnrecognisedDesignGetsOneLineEvenWithOthersSelected) {
  ClickRow(list, 0);
  ClickRow(list, 3, Qt::ControlModifier);
  auto expected = ReportOf("a.td6", "woodchip.td6", false);
  // This line comes without a separator and without a file name line, unlike a report that is
  // appended.
  expected.push_back("cannot determine file version!");
  EXPECT_EQ(MemoLines(*form), expected);
}

TEST_F(Selecting, AnotherFolderClearsTheTextOnly) {
  ClickRow(list, 0);
  TempDir other;
  form->ShellTreeView1()->SetPath(other.Path().string());
  EXPECT_TRUE(MemoLines(*form).empty());
  // The flags belong to row numbers and are not reset by a change of folder: row 0 still counts as
  // described although the list now has no rows.
  EXPECT_TRUE(DescribedItems[0]);
  EXPECT_EQ(list->Count(), 0);
}

TEST(Describing, TheRealFilesGetTheirFullReports) {
  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  std::vector<std::string> names;
  for (const auto& r : ExpectedReports()) names.push_back(r.File);
  names.push_back("BALLN.DAT");
  names.push_back("GAPATH01.DAT");
  // The files that are there are checked; the test then says which were not.
  const std::string missing = MissingTestData(names);
  CopyTestData(dir, AvailableTestData(names));
  auto form = OpenWindow(dir.Path().string());
  TShellListView* list = form->ShellListView1();
  for (const auto& r : ExpectedReports()) {
    // Files that could not be copied have no row to click, so they are passed over here and named
    // at the end.
    if (!fs::exists(dir.Path() / r.File)) continue;
    SCOPED_TRACE(r.File);
    ClickRow(list, RowOf(list, r.File));
    EXPECT_EQ(MemoLines(*form), r.Lines);
  }
  // Object files have a picture but no text, so each click must also clear the report left by the
  // row before.
  for (const std::string& pic : AvailableTestData({"BALLN.DAT", "GAPATH01.DAT"})) {
    ClickRow(list, RowOf(list, pic));
    EXPECT_TRUE(MemoLines(*form).empty()) << pic;
  }
  EXPECT_TRUE(ui.Errors.empty());
  // Must stay last: GTEST_SKIP leaves the test at once, and by now all files that are present have
  // been checked. A failure before it still counts as a failure.
  if (!missing.empty()) GTEST_SKIP() << "checked only the files that are there; " << missing;
}

TEST(Describing, ExtensionsInAnyCaseAndOtherRows) {
  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  CopyTestData(dir, {"raptor.td4"});
  // The same design under an upper-case extension, so only the comparison of the extension can
  // make a difference.
  fs::copy_file(dir.Path() / "raptor.td4", dir.Path() / "UPPER.TD4");
  fs::create_directory(dir.Path() / "folder");
  CreateFile(dir / "noext", {1, 2, 3, 4, 5});
  CreateFile(dir / "short.sv4", {1, 2});
  TChunkStreams chunks = ParkChunks(Scenario);
  chunks[0].SetSize(32);
  CreateFile(dir / "park.old.SC6", ScenarioFile(chunks));
  auto form = OpenWindow(dir.Path().string());
  TShellListView* list = form->ShellListView1();
  ClickRow(list, RowOf(list, "UPPER.TD4"));
  // at() throws when the report is too short, which fails the test instead of reading past the
  // end.
  EXPECT_EQ(MemoLines(*form).at(1), "   Version: Loopy Landscapes");
  for (const char* quiet : {"folder", "noext"}) {
    // Gives the bitmap a size first, so that a width of 0 after the click proves that the click
    // emptied it.
    TrackImageBitmap->SetSize(5, 5);
    ClickRow(list, RowOf(list, quiet));
    EXPECT_TRUE(MemoLines(*form).empty()) << quiet;
    EXPECT_EQ(TrackImageBitmap->Width(), 0) << "preview emptied";
  }
  // The extension begins at the name's last dot: a scenario, whatever the dots before.
  ClickRow(list, RowOf(list, "park.old.SC6"));
  std::vector<std::string> scenario = {"File Name : park.old.SC6", "   Version: RCT2"};
  scenario.insert(scenario.end(), ParkLines.begin(), ParkLines.end());
  EXPECT_EQ(MemoLines(*form), scenario);
  // The whole list is compared, so this also shows that the rows clicked earlier raised no
  // message.
  EXPECT_EQ(ui.Messages, std::vector<std::string>{"@2 there is 5B"});
  ClickRow(list, RowOf(list, "short.sv4"));
  EXPECT_EQ(MemoLines(*form), std::vector<std::string>{"cannot determine file version!"});
  // -1 is the result both for a file whose version cannot be determined and for a folder.
  EXPECT_EQ(form->DescribeFile(RowOf(list, "short.sv4"), false, true, false, false, true), -1);
  EXPECT_EQ(form->DescribeFile(RowOf(list, "folder"), true, true, true, true, false), -1);
}

TEST(Describing, AnErrorIsShownInTheApplicationsBoxAndTheProgramGoesOn) {
  IsolatedStart start;
  TQtUi qtUi;
  // Real message boxes are wanted here, so the Qt interface is installed instead of the recording
  // one. It is a local object, so it has to be taken out again before the test ends.
  SetUi(&qtUi);
  TempDir dir;
  // A folder with the extension of a design is treated as a design, and opening it as a file then
  // fails.
  fs::create_directory(dir.Path() / "x.td6");
  CopyTestData(dir, {"woodchip.td6"});
  auto form = OpenWindow(dir.Path().string());
  TShellListView* list = form->ShellListView1();
  QString shown, caption;
  // The click below does not return while the box is open, so the answer is queued first and runs
  // in the box's own event loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    caption = box->windowTitle();
    // Ends the box's event loop; without it the click would wait for an answer that never comes.
    box->button(QMessageBox::Ok)->click();
  });
  ClickRow(list, RowOf(list, "x.td6"));
  EXPECT_EQ(shown.toStdString(), "Cannot open file " + (dir.Path() / "x.td6").string());
  EXPECT_EQ(caption, "Ridescope");
  EXPECT_TRUE(MemoLines(*form).empty());
  // A row whose description failed is not marked as described, so the failure is not taken for a
  // finished report.
  EXPECT_FALSE(DescribedItems[static_cast<std::size_t>(RowOf(list, "x.td6"))]);
  // The program goes on.
  ClickRow(list, RowOf(list, "woodchip.td6"));
  EXPECT_EQ(MemoLines(*form).at(0), "File Name : woodchip.td6");
  SetUi(nullptr);
}

}  // namespace

namespace {

// A track picture: every row one run of 20 pixels from column 3, colours by row.
Bytes TrackPicture() {
  std::vector<RunRow> rows;
  // Row r has colour 10 + r, from 10 in the first row to 209 in the last, so every value fits a
  // byte and a picture shifted by a row shows up.
  for (int r = 0; r < 200; ++r) rows.push_back({{3, Bytes(20, static_cast<std::uint8_t>(10 + r))}});
  return RunRowImage(rows);
}

// Checks that `shown` holds `bitmap` in its palette's colours from its top left corner.
void ExpectImageShows(const QImage& shown, const TBitmap& bitmap) {
  ASSERT_FALSE(shown.isNull());
  // The bitmap's bytes are indexes into this palette, so each one is looked up before it is
  // compared with a screen colour. The fatal checks leave only this helper; the calling test goes
  // on.
  const HPALETTE& palette = bitmap.Palette();
  ASSERT_TRUE(palette);
  int compared = 0;
  // Samples every seventh row and fifth column of the area both images share, as the box may be
  // smaller than the picture. A whole 112 x 112 picture gives 16 * 23 = 368 points.
  for (int y = 0; y < std::min(bitmap.Height(), shown.height()); y += 7) {
    for (int x = 0; x < std::min(bitmap.Width(), shown.width()); x += 5) {
      const TPaletteEntry& c = (*palette)[bitmap.ScanLine(y)[x]];
      ASSERT_EQ(shown.pixel(x, y), qRgb(c.Red, c.Green, c.Blue)) << x << "," << y;
      ++compared;
    }
  }
  // Keeps an empty or tiny overlap from passing without having compared anything.
  EXPECT_GT(compared, 100);
}

// The preview as the box draws it.
void ExpectPreviewShows(TMainForm& form, const TBitmap& bitmap) {
  // grab() makes the box paint itself afresh, so this checks the drawing code but not whether the
  // window was ever repainted.
  ExpectImageShows(form.Form().PaintBox1->grab().toImage(), bitmap);
}

// The preview as it stands in the window's backing store: what was really painted.
void ExpectPreviewOnScreen(TMainForm& form, const TBitmap& bitmap) {
  // Paints still waiting would not be in the window's pixels yet, so they have to finish before
  // the window is read.
  ASSERT_TRUE(WaitUntilIdle()) << "the window's paints did not end";
  const QImage window = form.screen()->grabWindow(form.winId()).toImage();
  const TPaintBox* box = form.Form().PaintBox1;
  // The grabbed image covers the whole window, so the box's corner is mapped to window coordinates
  // to cut out its part.
  ExpectImageShows(window.copy(QRect(box->mapTo(&form, QPoint(0, 0)), box->size())), bitmap);
}

using Preview = WindowOnFolder;

TEST_F(Preview, PicturesShowInTheGamesColoursAndOtherRowsEmptyIt) {
  CopyTestData(dir, {"woodchip.td6"});
  CreateFile(dir / "OBJECT.DAT", ObjectFile(ObjectWithPicture().Build()));
  CreateFile(dir / "pic.TP4", TrackPicture());
  Open();

  ClickRow(list, RowOf(list, "OBJECT.DAT"));
  EXPECT_TRUE(MemoLines(*form).empty());
  EXPECT_EQ(PreviewKind, 2);
  ASSERT_EQ(ObjectImageBitmap->Width(), 112);
  ASSERT_EQ(ObjectImageBitmap->Height(), 112);
  EXPECT_EQ(ObjectImageBitmap->ScanLine(20)[30], 60);
  ExpectPreviewShows(*form, *ObjectImageBitmap);

  ClickRow(list, RowOf(list, "pic.TP4"));
  EXPECT_EQ(PreviewKind, 1);
  ASSERT_EQ(TrackImageBitmap->Width(), 254);
  ASSERT_EQ(TrackImageBitmap->Height(), 200);
  EXPECT_EQ(TrackImageBitmap->ScanLine(150)[3], 160);
  // Column 2 lies just before the run that starts at column 3, so it keeps the background value 0.
  EXPECT_EQ(TrackImageBitmap->ScanLine(150)[2], 0);
  ExpectPreviewShows(*form, *TrackImageBitmap);

  ClickRow(list, RowOf(list, "woodchip.td6"));
  // A design without a picture empties both bitmaps, including the one of the kind shown before,
  // and sets the kind back to 1.
  EXPECT_EQ(TrackImageBitmap->Width(), 0);
  EXPECT_EQ(ObjectImageBitmap->Width(), 0);
  EXPECT_EQ(PreviewKind, 1);
  EXPECT_TRUE(ui.Errors.empty());
}

}  // namespace

namespace {

using IdleWindow = WindowOnFolder;

TEST_F(IdleWindow, PaintsNothingWhileIdleAndThePreviewStillShows) {
  CreateFile(dir / "pic.TP4", TrackPicture());
  Open();
  // The tree's reads in the background repaint parts of the window as they come in.
  WaitForTreeReads(form->ShellTreeView1());
  // This counter covers the whole window and the preview box; the next one counts the preview
  // alone, to tell when a step has really repainted it.
  PaintCounter paints{form.get(), form->Form().PaintBox1};
  PaintCounter previewPaints{form->Form().PaintBox1};
  // Each step repaints the preview: those paints and whatever else the step set off come
  // first; then nothing is due, and whatever is painted in a stretch of quiet is painted
  // while idle.
  auto expectIdleWithPicture = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_TRUE(WaitUntilIdle([&] { return previewPaints.Count > 0; })) << "the preview was not repainted";
    // Reset only after the step's own paints have ended, so whatever is counted in the next 300 ms
    // was painted with nothing to do.
    paints.Count = 0;
    QTest::qWait(300);
    EXPECT_EQ(paints.Count, 0);
    ExpectPreviewOnScreen(*form, *TrackImageBitmap);
    // Reset before the next step, so that its wait needs a new paint of the preview and is not met
    // by an old one.
    previewPaints.Count = 0;
  };
  ClickRow(list, RowOf(list, "pic.TP4"));
  ASSERT_EQ(PreviewKind, 1);
  ASSERT_EQ(TrackImageBitmap->Width(), 254);
  expectIdleWithPicture("shown");
  form->hide();
  // Waits until the window is really gone from the screen; otherwise the wait after show() could
  // be met by the exposure from before.
  ASSERT_TRUE(WaitUntilIdle([&] { return !form->windowHandle()->isExposed(); }));
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), FaultLimitMs));
  expectIdleWithPicture("covered and uncovered");
  form->resize(form->width() + 120, form->height() + 80);
  expectIdleWithPicture("resized");
  // The folder holds only pic.TP4, so after the run its picture must still be the one on screen.
  form->findChild<QAction*>("SelectAllRCT2files1")->trigger();
  expectIdleWithPicture("select-all run");
  EXPECT_TRUE(ui.Errors.empty());
}

struct GoneCase {
  const char* name;
  bool homeExists;  // else the home folder named does not exist either
};

class StartUpInDeletedFolder : public ::testing::TestWithParam<GoneCase> {};

TEST_P(StartUpInDeletedFolder, ReportsItAndOpensHomeOrTheRoot) {
  IsolatedStart start;  // puts the former current directory back
  RecordingUi ui;
  TempDir home;
  const fs::path homePath = GetParam().homeExists ? home.Path() : home.Path() / "absent";
  // Needs a name: an unnamed object would end with this statement and put HOME back before the
  // form reads it.
  const ScopedEnvironment homeVar("HOME", homePath.string().c_str());
  const fs::path gone = start.WorkDir().Path() / "gone";
  fs::create_directory(gone);
  // The folder is entered first and removed afterwards, which leaves the process in a current
  // directory that no longer exists.
  fs::current_path(gone);
  fs::remove(gone);

  TMainForm form;
  ASSERT_EQ(ui.Errors.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests for a prefix; the rest of the
  // message depends on the platform.
  EXPECT_EQ(ui.Errors[0].rfind("Error setting path: \"", 0), 0u) << ui.Errors[0];
#ifdef __linux__
  EXPECT_NE(ui.Errors[0].find("gone"), std::string::npos) << "names the folder: " << ui.Errors[0];
#endif
  const fs::path expected = GetParam().homeExists ? homePath : fs::path("/");
  // Checked first because fs::canonical throws for an empty path, which would hide the real reason
  // for the failure.
  ASSERT_FALSE(form.ShellTreeView1()->Path().empty());
  EXPECT_EQ(Canonical(form.ShellTreeView1()->Path()), Canonical(expected));
  EXPECT_EQ(form.ShellListView1()->Folder().toStdString(), form.ShellTreeView1()->Path());
  EXPECT_TRUE(ObjectReader && TrackImageBitmap && ObjectImageBitmap && ChunkStreams);
}

INSTANTIATE_TEST_SUITE_P(Fallback, StartUpInDeletedFolder,
                         ::testing::Values(GoneCase{"Home", true}, GoneCase{"RootWhenHomeIsMissing", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every aligned panel lies inside its parent's client rectangle, at least at its minimum.
void ExpectInsideAndAtLeastMinimum(QWidget* parent) {
  // Children may use only the area inside the parent's frame, so its contents rectangle is the
  // limit and not its full size.
  const QRect inside = parent->contentsRect();
  for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (AlignOf(c) == alNone || c->isHidden()) continue;
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_TRUE(inside.contains(c->geometry()))
        << "(" << c->x() << "," << c->y() << " " << c->width() << "x" << c->height() << ") in " << inside.width()
        << "x" << inside.height();
    EXPECT_GE(c->width(), c->minimumWidth());
    EXPECT_GE(c->height(), c->minimumHeight());
    // Goes down only into panels, which hold aligned children of their own; the inner widgets of
    // the tree, the list and the memo are left to Qt.
    if (qobject_cast<TPanel*>(c)) ExpectInsideAndAtLeastMinimum(c);
  }
}

struct SmallCase {
  const char* name;
  const char* splitter;  // which splitter was dragged
  int by;                // and how far
  int width, height;     // the outer size then asked for
};

class SmallWindow : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallWindow, EveryPanelStaysInsideTheClientArea) {
  const SmallCase& c = GetParam();
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, FaultLimitMs));
  auto& f = form.Form();
  form.findChild<TSplitter*>(c.splitter)->MoveBy(c.by);
  // resize() takes the size without the frame while the cases give the outer size, so the frame's
  // share is taken off first.
  const QSize frame = form.frameGeometry().size() - form.size();
  form.resize(QSize(c.width, c.height) - frame);
  QApplication::processEvents();
  // The outer size never goes below 300 x 300, frame included.
  EXPECT_EQ(form.frameGeometry().width(), std::max(c.width, 300));
  // For the case that asks for 100 x 120 both sides come out as 300; larger requests must be met
  // exactly.
  EXPECT_EQ(form.frameGeometry().height(), std::max(c.height, 300));
  ExpectInsideAndAtLeastMinimum(f.ClientArea);
  // The text area keeps its scroll bars on screen.
  const QRect memo(f.Memo1->mapTo(f.ClientArea, QPoint(0, 0)), f.Memo1->size());
  // The memo lies several panels deep, so its rectangle was mapped to the client area before this
  // comparison.
  EXPECT_TRUE(f.ClientArea->rect().contains(memo));
  EXPECT_TRUE(f.Memo1->horizontalScrollBar()->isVisible());
}

// Each drag first pushes one splitter to an extreme, so the shrinking starts from the worst split.
// The last two cases shrink mainly one direction, where a layout that corrects only the other
// would show.
INSTANTIATE_TEST_SUITE_P(
    Layout, SmallWindow,
    ::testing::Values(SmallCase{"UpperHalfDraggedLow", "VerticalSplitter", 1000, 300, 300},
                      SmallCase{"UpperHalfDraggedHigh", "VerticalSplitter", -1000, 300, 300},
                      SmallCase{"TreeDraggedWide", "UpperHorizSplitter", 1000, 300, 300},
                      SmallCase{"TextDraggedWide", "LowerHorizSplitter", 1000, 300, 300},
                      SmallCase{"BelowTheSmallestSize", "VerticalSplitter", 1000, 100, 120},
                      SmallCase{"OnlyLower", "VerticalSplitter", 1000, 700, 300},
                      SmallCase{"OnlyNarrower", "UpperHorizSplitter", 1000, 300, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmallWindow, TheFillingPanelShrinksFirst) {
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, FaultLimitMs));
  auto& f = form.Form();
  // Both drags ask for far more than there is room for, which leaves the lower half and the
  // preview at their minimum before the window shrinks.
  f.VerticalSplitter->MoveBy(1000);
  f.LowerHorizSplitter->MoveBy(1000);
  form.resize(300, 300);
  QApplication::processEvents();
  // The lower half is at its minimum; the upper half gave up the rest.
  EXPECT_EQ(f.LowerMainPanel->height(), f.LowerMainPanel->minimumHeight());
  EXPECT_EQ(f.UpperMainPanel->height(),
            f.ClientArea->height() - f.VerticalSplitter->height() - f.LowerMainPanel->minimumHeight());
  // Likewise the preview at its minimum beside the wide text.
  EXPECT_EQ(f.LowerRightPanel->width(), f.LowerRightPanel->minimumWidth());
  // The splitters keep their thickness however little room there is, so they can still be grabbed.
  EXPECT_EQ(f.VerticalSplitter->height(), 5);
  EXPECT_EQ(f.LowerHorizSplitter->width(), 8);
}

// The report is held back while a file is described, but not behind a box that comes
// meanwhile: the lines written before the box are on screen while it shows.
TEST(Describing, ABoxInTheMiddleOfAReportShowsOverTheLinesBeforeIt) {
  IsolatedStart start;
  TQtUi qtUi;
  SetUi(&qtUi);
  TempDir dir;
  TChunkStreams chunks = ParkChunks(Scenario);
  chunks[0].SetSize(32);
  CreateFile(dir / "built.SC6", ScenarioFile(chunks));
  auto form = OpenWindow(dir.Path().string());
  std::vector<std::string> expected = {"File Name : built.SC6", "   Version: RCT2"};
  expected.insert(expected.end(), ParkLines.begin(), ParkLines.end());
  // The last line written before the box appears; it divides the expected report into the part
  // behind the box and the rest.
  const auto cash = std::find(expected.begin(), expected.end(), "      Cash: $123,456");
  ASSERT_NE(cash, expected.end());

  std::vector<std::string> behindTheBox;
  QString shown;
  QTimer poll;
  // The box comes up partway through the description, so the timer keeps looking every 10 ms until
  // it is there, where a single shot could come too early.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // Stopped before the box is answered, so the same box is not handled twice.
    poll.stop();
    shown = box->text();
    // Read while the box is still open; after the click the description goes on and the memo no
    // longer shows this state.
    behindTheBox = MemoLines(*form);
    box->button(QMessageBox::Ok)->click();
  });
  poll.start(10);
  ClickRow(form->ShellListView1(), RowOf(form->ShellListView1(), "built.SC6"));
  EXPECT_EQ(shown, "@2 there is 5B");
  // The end of the range is exclusive, so cash + 1 takes in the cash line itself.
  EXPECT_EQ(behindTheBox, std::vector<std::string>(expected.begin(), cash + 1));
  // The rest follows once the box is answered, no line twice.
  EXPECT_EQ(MemoLines(*form), expected);
  SetUi(nullptr);
}

}  // namespace
