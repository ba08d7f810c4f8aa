// Select-all over folders where the matches come in blocks and gaps, the list's
// selection as it is built row by row, and the text area's appends.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>

#include "browser/main.h"
#include "browser/report/describe.h"
#include "expected_reports.h"
#include "gui_support.h"
#include "object_fixtures.h"
#include "park_fixture.h"
#include "platform/qt/scrollbar.h"
#include "sequel_fixture.h"
#include "ui_main.h"

namespace fs = std::filesystem;

namespace {

std::vector<int> SelectedRows(TShellListView* list) {
  std::vector<int> out;
  for (int i = 0; i < list->Count(); ++i)
    if (list->Selected(i)) out.push_back(i);
  return out;
}

// ---- The text area: a report added at once reads as the same lines added one by one.

struct AppendCase {
  const char* name;
  std::vector<std::string> before, lines;
};

class MemoAppend : public ::testing::TestWithParam<AppendCase> {};

TEST_P(MemoAppend, AllAtOnceEqualsOneByOne) {
  QPlainTextEdit oneByOne, atOnce;
  TMemoLines a(&oneByOne), b(&atOnce);
  for (const auto& line : GetParam().before) {
    a.Add(line);
    b.Add(line);
  }
  for (const auto& line : GetParam().lines) a.Add(line);
  b.AddLines(GetParam().lines);
  EXPECT_EQ(b.Lines(), a.Lines());
  EXPECT_EQ(atOnce.document()->blockCount(), oneByOne.document()->blockCount());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemoAppend,
    ::testing::Values(AppendCase{"Plain", {}, {"File Name : a.td6", "   Version: RCT 2"}},
                      AppendCase{"AfterText", {"x"}, {"-------", "File Name : b.td6"}},
                      AppendCase{"EmptyLinesAtTheStartVanish", {}, {"", "", "a", "", "b", ""}},
                      AppendCase{"OnlyEmptyLines", {}, {"", ""}},
                      AppendCase{"EmptyTextBefore", {""}, {"", "a"}},
                      AppendCase{"EmptyLinesAfterText", {"x"}, {"", ""}},
                      AppendCase{"NothingAdded", {"x"}, {}},
                      AppendCase{"Latin1AndUtf8", {}, {"Caf\xE9 Park", "caf\xC3\xA9.td6"}},
                      AppendCase{"CarriageReturn", {"x"}, {"a\rb", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The list's selection built one row at a time keeps neighbours in one range.

struct JoinCase {
  const char* name;
  std::vector<int> steps;  // row + 1 to select, -(row + 1) to deselect
  std::vector<int> selected;
  int ranges;
};

class ListSelection : public ::testing::TestWithParam<JoinCase> {};

TEST_P(ListSelection, NeighboursJoinOneRange) {
  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  for (char i = '0'; i < '8'; ++i) CreateFile(dir / std::string{'f', i}, {});
  auto form = OpenWindow(dir.Path().string());
  TShellListView* list = form->ShellListView1();
  ASSERT_EQ(list->Count(), 8);
  for (int step : GetParam().steps) list->SetSelected(std::abs(step) - 1, step > 0);
  EXPECT_EQ(SelectedRows(list), GetParam().selected);
  EXPECT_EQ(list->SelCount(), static_cast<int>(GetParam().selected.size()));
  const QItemSelection selection = list->selectionModel()->selection();
  EXPECT_EQ(selection.size(), GetParam().ranges);
  for (int i = 0; i < list->Count(); ++i) {
    const bool expected = std::count(GetParam().selected.begin(), GetParam().selected.end(), i) > 0;
    EXPECT_EQ(list->selectionModel()->isRowSelected(i, {}), expected) << "row " << i;
  }
  EXPECT_TRUE(ui.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListSelection,
    ::testing::Values(JoinCase{"Downwards", {2, 3, 4}, {1, 2, 3}, 1}, JoinCase{"Upwards", {4, 3, 2}, {1, 2, 3}, 1},
                      JoinCase{"FillsAGap", {2, 4, 3}, {1, 2, 3}, 1}, JoinCase{"Apart", {2, 4}, {1, 3}, 2},
                      JoinCase{"FirstAndLastRows", {1, 2, 8, 7}, {0, 1, 6, 7}, 2},
                      JoinCase{"DeselectSplits", {2, 3, 4, -3}, {1, 3}, 2},
                      JoinCase{"DeselectThenJoinAgain", {2, 3, 4, -3, 3}, {1, 2, 3}, 1},
                      JoinCase{"Twice", {3, 3}, {2}, 1}, JoinCase{"DeselectUnselected", {-5}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A run over blocks and gaps of matches, then the user's own clicks.

std::vector<std::string> Renamed(const std::string& file, const std::string& name) {
  std::vector<std::string> lines = ExpectedReportOf(file);
  lines.front() = "File Name : " + name;
  return lines;
}

using SelectAllRun = WindowOnFolder;

TEST_F(SelectAllRun, BlocksAndGapsGiveExactlyTheMatchesAndTheirLines) {
  SKIP_WITHOUT_TEST_DATA("blackwidow.td6", "mischief.td6", "raptor.td4", "woodchip.td6",
                         "mine-train-gold-rush.td6");
  // Sequel designs in blocks of two, three and two, with a first-game design and an object
  // file with a picture between them; names sort in this order.
  const std::vector<std::string> files = {"blackwidow.td6", "mischief.td6", "raptor.td4",   "woodchip.td6",
                                          "blackwidow.td6", "mine-train-gold-rush.td6", "OBJECT.DAT",
                                          "raptor.td4",     "mischief.td6", "woodchip.td6"};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < files.size(); ++i) {
    names.push_back(std::to_string(10 + i) + " " + files[i]);
    if (files[i] == "OBJECT.DAT")
      CreateFile(dir / names.back(), ObjectFile(ObjectWithPicture().Build()));
    else
      fs::copy_file(PathFromUtf8(TestData(files[i])), dir.Path() / names.back());
  }
  Open();
  ASSERT_EQ(list->Count(), static_cast<int>(files.size()));

  std::vector<int> matches;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (fs::path(files[i]).extension() != ".td6") continue;
    if (!matches.empty()) lines.push_back(SeparatorLineText);
    const auto report = Renamed(files[i], names[i]);
    lines.insert(lines.end(), report.begin(), report.end());
    matches.push_back(static_cast<int>(i));
  }
  for (int run = 0; run < 2; ++run) {
    ui.ProcessedMessages = 0;
    form->findChild<QAction*>("SelectAllRCT2files1")->trigger();
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_EQ(SelectedRows(list), matches) << "run " << run;
    EXPECT_EQ(list->SelCount(), static_cast<int>(matches.size()));
    EXPECT_EQ(MemoLines(*form), lines) << "run " << run;
    EXPECT_EQ(list->selectionModel()->selection().size(), 3) << "one range per block";
    EXPECT_EQ(ui.ProcessedMessages, list->Count());
  }

  // The user's clicks after the run are reported as usual: a row of a gap alone, which
  // leaves a moment with nothing selected, then a row of a block added with Ctrl.
  ClickRow(list, 2);
  EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
  EXPECT_EQ(MemoLines(*form), Renamed(files[2], names[2]));
  ClickRow(list, 4, Qt::ControlModifier);
  std::vector<std::string> both = Renamed(files[2], names[2]);
  both.push_back(SeparatorLineText);
  const auto second = Renamed(files[4], names[4]);
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{2, 4}));
  EXPECT_EQ(MemoLines(*form), both);
}

// A description that fails part way leaves the lines it wrote before the error.
TEST_F(SelectAllRun, LinesBeforeAnErrorStayInTheText) {
  CreateFile(dir / "short.sc6", ScenarioFileWithShortGuestChunk());
  Open();
  ClickRow(list, 0);
  EXPECT_EQ(ui.Errors.size(), 1u);
  EXPECT_EQ(MemoLines(*form), ShortGuestChunkLines("short.sc6"));
}

// ---- The text area's scroll bars: the kept picture is the one a plain bar draws.

struct BarStep {
  int minimum, maximum, page, value;
  bool enabled;
};

class KeptPicture : public ::testing::TestWithParam<Qt::Orientation> {};

TEST_P(KeptPicture, MatchesAPlainBarAfterEveryChange) {
  TScrollBar kept(GetParam());
  QScrollBar plain(GetParam());
  const QSize size = GetParam() == Qt::Vertical ? QSize(16, 180) : QSize(180, 16);
  kept.resize(size);
  plain.resize(size);
  const BarStep steps[] = {{0, 0, 10, 0, true},      {0, 100, 10, 0, true},  {0, 100, 10, 50, true},
                           {0, 100, 10, 100, true},  {0, 5000, 10, 5000, true}, {0, 5001, 10, 5001, true},
                           {0, 5001, 10, 4999, true}, {0, 5001, 10, 0, true},  {0, 5001, 10, 0, false},
                           {0, 5001, 10, 0, true}};
  for (const BarStep& s : steps) {
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&kept), &plain}) {
      bar->setRange(s.minimum, s.maximum);
      bar->setPageStep(s.page);
      bar->setValue(s.value);
      bar->setEnabled(s.enabled);
    }
    EXPECT_EQ(kept.grab().toImage(), plain.grab().toImage())
        << s.minimum << ".." << s.maximum << " at " << s.value << (s.enabled ? "" : " disabled");
  }
}

INSTANTIATE_TEST_SUITE_P(Bars, KeptPicture, ::testing::Values(Qt::Vertical, Qt::Horizontal),
                         [](const auto& info) { return std::string(info.param == Qt::Vertical ? "Vertical" : "Horizontal"); });

// ---- The preview is repainted when a description changes it, not for every row, and
// what it shows on screen is what the last row left.

// The preview as it stands in the window's backing store: what was really painted.
QImage PreviewOnScreen(TMainForm& form) {
  const QImage window = form.screen()->grabWindow(form.winId()).toImage();
  const TPaintBox* box = form.Form().PaintBox1;
  return window.copy(QRect(box->mapTo(&form, QPoint(0, 0)), box->size()));
}

// Whether `shown` holds `bitmap` in its palette's colours from its top left corner.
::testing::AssertionResult Shows(const QImage& shown, const TBitmap& bitmap) {
  if (bitmap.Empty() || !bitmap.Palette()) return ::testing::AssertionFailure() << "no picture to show";
  const TPaletteEntries& palette = *bitmap.Palette();
  for (int y = 0; y < std::min(bitmap.Height(), shown.height()); ++y)
    for (int x = 0; x < std::min(bitmap.Width(), shown.width()); ++x) {
      const TPaletteEntry& c = palette[bitmap.ScanLine(y)[x]];
      if (shown.pixel(x, y) != qRgb(c.Red, c.Green, c.Blue))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    }
  return ::testing::AssertionSuccess();
}

enum TScreen { Blank, Picture, Unchanged };

struct RepaintRow {
  const char* file;
  int repaints;
  TScreen screen;  // Picture: the bitmap that the preview selects, on screen
};

struct RepaintCase {
  const char* name;
  std::vector<RepaintRow> rows;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class PreviewRepaint : public WindowOnFolder, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(PreviewRepaint, OnlyWhenThePictureChangesAndTheScreenShowsTheLastRow) {
  SKIP_WITHOUT_TEST_DATA("woodchip.td6", "blackwidow.td6", "raptor.td4", "Frosty Frolics.sv6");
  CopyTestData(dir, {"woodchip.td6", "blackwidow.td6", "raptor.td4", "Frosty Frolics.sv6"});
  // A row already described is not described again: a second file of each kind.
  fs::copy_file(dir / "raptor.td4", dir / "RAPTOR2.TD4");
  fs::copy_file(dir / "Frosty Frolics.sv6", dir / "FROSTY2.SV6");
  CreateFile(dir / "OBJECT.DAT", ObjectFile(ObjectWithPicture().Build()));
  CreateFile(dir / "TRACK.TP4", RunRowImage(std::vector<RunRow>(200, RunRow{{3, Bytes(20, 10)}})));
  CreateFile(dir / "TRACK2.TP4", RunRowImage(std::vector<RunRow>(200, RunRow{{40, Bytes(30, 60)}})));
  CreateFile(dir / "EMPTY.DAT", {});
  fs::create_directory(dir.Path() / "folder");
  Open();
  PaintCounter paints{form->Form().PaintBox1};
  // Each step's paints are counted once it and all it set off are done.
  ASSERT_TRUE(WaitUntilIdle()) << "the window never comes to rest";
  const QImage blank = PreviewOnScreen(*form);
  QImage before = blank;
  const auto& rows = GetParam().rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].file);
    const bool damaged = rows[i].file == std::string("EMPTY.DAT");
    const int row = RowOf(list, rows[i].file);
    paints.Count = 0;
    ClickRow(list, row);
    ASSERT_TRUE(WaitUntilIdle()) << "the window never comes to rest";
    EXPECT_EQ(DescribedItems[static_cast<std::size_t>(row)], !damaged) << "described without error";
    EXPECT_EQ(paints.Count, rows[i].repaints);
    const QImage shown = PreviewOnScreen(*form);
    switch (rows[i].screen) {
      case Blank:
        EXPECT_TRUE(shown == blank) << "the preview is not blank";
        break;
      case Picture:
        EXPECT_TRUE(Shows(shown, PreviewKind == 1 ? *TrackImageBitmap : *ObjectImageBitmap));
        break;
      case Unchanged:
        EXPECT_TRUE(shown == before) << "the preview changed";
        break;
    }
    before = shown;
  }
  std::vector<std::string> errors;
  for (const RepaintRow& row : rows)
    if (row.file == std::string("EMPTY.DAT")) errors.push_back("Stream read error");
  EXPECT_EQ(ui.Errors, errors);
}

// Pictures of both kinds, each followed by files that show none, once and again; a damaged
// object file after a picture (no repaint: the picture stays until the next row blanks it).
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewRepaint,
    ::testing::Values(
        RepaintCase{"PicturesAndOtherFiles",
                    {{"woodchip.td6", 0, Blank},       {"OBJECT.DAT", 1, Picture},
                     {"woodchip.td6", 1, Blank},       {"blackwidow.td6", 0, Blank},
                     {"TRACK.TP4", 1, Picture},        {"raptor.td4", 1, Blank},
                     {"RAPTOR2.TD4", 0, Blank},        {"OBJECT.DAT", 1, Picture},
                     {"Frosty Frolics.sv6", 1, Blank}, {"FROSTY2.SV6", 0, Blank},
                     {"TRACK.TP4", 1, Picture},        {"TRACK2.TP4", 1, Picture}}},
        RepaintCase{"DamagedObjectAfterAnObject",
                    {{"OBJECT.DAT", 1, Picture}, {"EMPTY.DAT", 0, Unchanged}, {"woodchip.td6", 1, Blank}}},
        RepaintCase{"DamagedObjectAfterATrackPicture",
                    {{"TRACK.TP4", 1, Picture}, {"EMPTY.DAT", 0, Unchanged}, {"folder", 1, Blank}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
