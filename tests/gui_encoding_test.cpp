// Names that are not ASCII, through the real window: paths, captions and message texts
// travel as UTF-8; game texts arrive in their code page and are shown as such.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <filesystem>

#include "gui_support.h"
#include "park_fixture.h"
#include "platform/qt/application.h"
#include "platform/utf8.h"

namespace fs = std::filesystem;

namespace {

// The texts of the message boxes the real message-box layer shows, each answered with
// `Answer`.
class BoxWatcher {
 public:
  BoxWatcher() { SetUi(&ui_); }
  ~BoxWatcher() { SetUi(nullptr); }
  // Arms one answer for the next box that opens.
  void Expect(QMessageBox::StandardButton answer) {
    QTimer::singleShot(0, [this, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      Texts.push_back(FromQString(box->text()));
      Captions.push_back(FromQString(box->windowTitle()));
      box->button(answer)->click();
    });
  }
  std::vector<std::string> Texts, Captions;

 private:
  TQtUi ui_;
};

void DropSelectedOn(TMainForm& form, const fs::path& folder) {
  TShellTreeView* tree = form.ShellTreeView1();
  const QModelIndex node = tree->Model().IndexOf(ToQString(Utf8FromPath(folder)));
  ASSERT_TRUE(node.isValid()) << Utf8FromPath(folder);
  tree->Drop(node, true);
}

class DropOnFolderNamed : public ::testing::TestWithParam<const char*> {};

TEST_P(DropOnFolderNamed, CopiesTheFile) {
  IsolatedStart start;
  RecordingUi ui;
  TempDir src, top;
  const fs::path target = top.Path() / PathFromUtf8(GetParam());
  fs::create_directory(target);
  CreateFile(src / "a.td6", {1, 2, 3});
  auto form = OpenWindow(src.Path().string());
  TShellListView* list = form->ShellListView1();
  ClickRow(list, RowOf(list, "a.td6"));
  // The tree names the folder as it is, not as a Latin-1 reading of its bytes.
  EXPECT_EQ(form->ShellTreeView1()->NodeText(form->ShellTreeView1()->Model().IndexOf(ToQString(Utf8FromPath(target)))),
            GetParam());
  DropSelectedOn(*form, target);
  EXPECT_EQ(ReadFileBytes(Utf8FromPath(target / "a.td6")), (Bytes{1, 2, 3}));
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_TRUE(ui.Questions.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, DropOnFolderNamed, ::testing::Values("Ziel ä", "Café", "Žluťoučký kůň", "目标"),
                         [](const auto& info) { return "Name" + std::to_string(info.index); });

TEST(NonAsciiNames, TheOverwriteQuestionNamesTheFileIntact) {
  IsolatedStart start;
  TempDir src, top;
  const fs::path target = top.Path() / PathFromUtf8("Café");
  fs::create_directory(target);
  CreateFile(src / "é.td6", {1});
  CreateFile(Utf8FromPath(target / PathFromUtf8("é.td6")), {9});
  BoxWatcher boxes;
  auto form = OpenWindow(src.Path().string());
  TShellListView* list = form->ShellListView1();
  ClickRow(list, RowOf(list, "é.td6"));
  boxes.Expect(QMessageBox::No);
  DropSelectedOn(*form, target);
  EXPECT_EQ(boxes.Texts, std::vector<std::string>{"é.td6 already exists. Do you want to overwrite?"});
  EXPECT_EQ(boxes.Captions, std::vector<std::string>{"Warning"});
  EXPECT_EQ(ReadFileBytes(Utf8FromPath(target / PathFromUtf8("é.td6"))), Bytes{9});
  boxes.Expect(QMessageBox::Yes);
  DropSelectedOn(*form, target);
  EXPECT_EQ(ReadFileBytes(Utf8FromPath(target / PathFromUtf8("é.td6"))), Bytes{1});
}

TEST(NonAsciiNames, CannotOpenFileCarriesThePathIntact) {
  IsolatedStart start;
  TempDir dir;
  // A folder whose name ends in a known extension is listed but cannot be loaded.
  fs::create_directory(dir.Path() / PathFromUtf8("Bahn ä.td6"));
  BoxWatcher boxes;
  auto form = OpenWindow(dir.Path().string());
  TShellListView* list = form->ShellListView1();
  boxes.Expect(QMessageBox::Ok);
  ClickRow(list, RowOf(list, "Bahn ä.td6"));
  EXPECT_EQ(boxes.Texts, std::vector<std::string>{"Cannot open file " + dir / "Bahn ä.td6"});
  EXPECT_EQ(boxes.Captions, std::vector<std::string>{"Ridescope"});
}

// A first-game saved game whose name holds 8-bit characters of the game's code page.
Bytes SavedGameNamed(const std::string& name) {
  TMemoryStream image;
  image.SetSize(2065236);
  PutEmptyRides(image, 1718432);
  PutBytes(image, 2065172, name);
  std::vector<std::uint8_t> plain(image.Memory(), image.Memory() + image.Size());
  return WithTrailer(EncodeLiteral(plain), OriginalDifference);
}

TEST(NonAsciiNames, CaptionsOutsideLatin1AndGameTextsReachTheTextArea) {
  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  const std::string file = "Żółw ✓ 公园.sv4";
  CreateFile(dir / file, SavedGameNamed("Caf\xE9 \xE4 \x80"));
  auto form = OpenWindow(dir.Path().string());
  TShellListView* list = form->ShellListView1();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Caption(0), file);
  EXPECT_EQ(list->PathName(0), dir / file);
  ClickRow(list, 0);
  const std::vector<std::string> lines = MemoLines(*form);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "File Name : " + file);
  EXPECT_EQ(lines[2], "  Scenario: Café ä €");
  EXPECT_EQ(form->Memo1()->document()->findBlockByNumber(2).text(), QStringLiteral("  Scenario: Café ä €"));
  EXPECT_TRUE(ui.Errors.empty());
}

}  // namespace
