// Dropping the list's selected rows on a folder of the tree, through the window's own
// drop handler.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <filesystem>

#include "browser/About.h"
#include "gui_support.h"

namespace fs = std::filesystem;

namespace {

// Gives each file different bytes, so a test can tell from the contents whether a file in `dst` is
// the old one or the copy.
class Dropping : public WindowOnFolder {
 protected:
  // Two files of `dir` dragged; `dst` already holds one of them.
  void SetUp() override {
    CreateFile(dir / "a.td6", {1, 1});
    CreateFile(dir / "b.td6", {2, 2});
    CreateFile(dst / "b.td6", {9});
    Open();
    // The plain click selects a.td6 alone and the Ctrl click adds b.td6, so a drop carries both.
    ClickRow(list, RowOf(list, "a.td6"));
    ClickRow(list, RowOf(list, "b.td6"), Qt::ControlModifier);
  }
  // Calls the tree's drop handler directly instead of simulating a mouse drag; `fromList` tells it
  // whether the drag began in the file list. A failed ASSERT leaves only this helper.
  void DropOn(const fs::path& folder, bool fromList = true) {
    TShellTreeView* tree = form->ShellTreeView1();
    const QModelIndex node = tree->Model().IndexOf(QString::fromStdString(folder.string()));
    ASSERT_TRUE(node.isValid());
    tree->Drop(node, fromList);
  }

  TempDir dst;
};

TEST_F(Dropping, CopiesTheSelectedFilesAndAsksBeforeOverwriting) {
  ui.Answer = false;
  DropOn(dst.Path());
  EXPECT_EQ(ReadFileBytes(dst / "a.td6"), (Bytes{1, 1}));
  // Only b.td6 is asked about; a.td6 was not there yet and is copied without a question.
  EXPECT_EQ(ui.Questions, std::vector<std::string>{"b.td6 already exists. Do you want to overwrite?"});
  EXPECT_EQ(ReadFileBytes(dst / "b.td6"), Bytes{9}) << "No keeps the existing file";
  ui.Answer = true;
  DropOn(dst.Path());
  // One question from the first drop plus two from the second, since a.td6 now exists as well.
  EXPECT_EQ(ui.Questions.size(), 3u) << "both now exist";
  EXPECT_EQ(ReadFileBytes(dst / "b.td6"), (Bytes{2, 2}));
  EXPECT_TRUE(ui.Messages.empty());
  // Nothing half-written is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dst.Path())) ++files;
  EXPECT_EQ(files, 2);
}

TEST_F(Dropping, OnlyDragsFromTheListAreTaken) {
  DropOn(dst.Path(), false);
  EXPECT_FALSE(fs::exists(dst.Path() / "a.td6"));
  EXPECT_TRUE(ui.Questions.empty());
}

TEST(AboutBoxShowing, HelpAboutShowsTheBoxModally) {
  IsolatedStart start;
  RecordingUi ui;
  TMainForm form;
  TAboutBox about(&form);
  AboutBox = &about;
  form.show();
  int shown = 0;
  QString text;
  for (int round = 0; round < 2; ++round) {
    // Set before the trigger, which does not return until the box is closed.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_EQ(box, &about);
      ++shown;
      text = box->findChild<QPlainTextEdit*>("Memo1") ? box->findChild<QPlainTextEdit*>("Memo1")->toPlainText()
                                                       : QString();
      box->accept();
    });
    form.findChild<QAction*>("About1")->trigger();
  }
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(text.startsWith("This program allows the user"));
  // `about` is destroyed at the end of this test, so the global pointer must not keep its address.
  AboutBox = nullptr;
}

}  // namespace
