// Renaming in place: a folder in the tree moves the list along with it; a row renamed
// in the list raises the list's change event for that row, and a folder there is
// renamed in the tree too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <filesystem>

#include "gui_support.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kUnrecognised = {"cannot determine file version!"};

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

struct TreeRenameCase {
  const char* name;
  const char* chosen;   // below the temporary folder
  const char* renamed;  // the folder renamed, below the temporary folder
  const char* newName;
  const char* movedTo;  // where the chosen folder is afterwards
};

void PrintTo(const TreeRenameCase& c, std::ostream* os) { *os << c.name; }

class TreeRename : public ::testing::TestWithParam<TreeRenameCase> {};

TEST_P(TreeRename, TheListFollowsTheFolderToItsNewName) {
  const TreeRenameCase& c = GetParam();
  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  CreateFile((dir.Path() / c.chosen / "x.td6").string(), Bytes(8, 9));
  fs::create_directories(dir.Path() / c.renamed);
  auto form = OpenWindow((dir.Path() / c.chosen).string());
  TShellTreeView* tree = form->ShellTreeView1();
  TShellListView* list = form->ShellListView1();
  ASSERT_EQ(list->Count(), 1);

  // What the tree's in-place editor commits.
  const QModelIndex node = tree->Model().IndexOf(Q(dir.Path() / c.renamed));
  ASSERT_TRUE(node.isValid());
  // A read still under way during the rename would put the old name back: a user
  // renames long after the folders were read.
  WaitForTreeReads(tree);
  ASSERT_TRUE(tree->model()->setData(node, QString::fromLatin1(c.newName), Qt::EditRole));
  QApplication::processEvents();
  const fs::path moved = dir.Path() / c.movedTo;
  ASSERT_TRUE(fs::exists(moved / "x.td6"));

  EXPECT_EQ(tree->Path(), moved.string());
  EXPECT_EQ(list->Folder().toStdString(), moved.string());
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->PathName(0), (moved / "x.td6").string());
  ClickRow(list, 0);
  EXPECT_EQ(ui.Errors, std::vector<std::string>{});
  EXPECT_EQ(MemoLines(*form), kUnrecognised);
}

INSTANTIATE_TEST_SUITE_P(Folders, TreeRename,
                         ::testing::Values(TreeRenameCase{"Chosen", "old", "old", "new", "new"},
                                           TreeRenameCase{"Ancestor", "old/inner", "old", "new", "new/inner"},
                                           TreeRenameCase{"Sibling", "old", "other", "else", "old"},
                                           TreeRenameCase{"SameStart", "old2", "old", "new", "old2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder named like a design (its description fails), a design and a text file.
class ListRename : public WindowOnFolder {
 protected:
  void SetUp() override {
    fs::create_directory(dir.Path() / "p.td6");
    CreateFile(dir / "x.td6", Bytes(8, 9));
    CreateFile(dir / "z.txt", {1});
    Open();
    ASSERT_EQ(list->Count(), 3);
    form->activateWindow();
    list->setFocus();
  }
  // F2, the new name, Enter.
  void Rename(int row, const QString& name) {
    list->setCurrentIndex(list->IndexOf(row));
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor opened";
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
  std::vector<int> Rows(const QSignalSpy& spy) {
    std::vector<int> rows;
    for (const auto& args : spy) rows.push_back(args.at(0).toInt());
    return rows;
  }
};

TEST_F(ListRename, ADescribedRowKeepsItsReportAndTakesTheNewPath) {
  ClickRow(list, 1);
  ASSERT_EQ(MemoLines(*form), kUnrecognised);
  QSignalSpy changes(list, &TShellListView::Change);
  Rename(1, QStringLiteral("y.td6"));
  EXPECT_EQ(Rows(changes), std::vector<int>{1});
  EXPECT_EQ(list->Caption(1), "y.td6");
  EXPECT_EQ(list->PathName(1), dir / "y.td6");
  EXPECT_TRUE(fs::exists(dir / "y.td6"));
  EXPECT_EQ(MemoLines(*form), kUnrecognised) << "already described: nothing new";
  EXPECT_EQ(ui.Errors, std::vector<std::string>{});
}

TEST_F(ListRename, ARowNotDescribedYetIsDescribedUnderItsNewName) {
  ClickRow(list, 0);
  ASSERT_EQ(ui.Errors, std::vector<std::string>{"Cannot open file " + dir / "p.td6"});
  QSignalSpy changes(list, &TShellListView::Change);
  Rename(0, QStringLiteral("p.sv6"));
  EXPECT_EQ(Rows(changes), std::vector<int>{0});
  EXPECT_EQ(ui.Errors, (std::vector<std::string>{"Cannot open file " + dir / "p.td6", "Cannot open file " + dir / "p.sv6"}));
}

TEST_F(ListRename, ARowOutsideTheSelectionRaisesTheEventAndNothingIsWritten) {
  ClickRow(list, 2);
  QSignalSpy changes(list, &TShellListView::Change);
  list->model()->setData(list->IndexOf(1), QStringLiteral("w.td6"), Qt::EditRole);
  EXPECT_EQ(Rows(changes), std::vector<int>{1});
  EXPECT_EQ(list->PathName(1), dir / "w.td6");
  EXPECT_TRUE(MemoLines(*form).empty());
  EXPECT_EQ(ui.Errors, std::vector<std::string>{});
}

// The tree is not told of changes on disk: a folder renamed in the list is renamed in it.
TEST_F(ListRename, AFolderRenamedInTheListTakesItsNewNameInTheTree) {
  TShellTreeView* tree = form->ShellTreeView1();
  const QModelIndex folder = tree->Model().IndexOf(Q(dir.Path()));
  tree->expand(folder);
  tree->Model().Files().fetchMore(tree->Model().Files().index(Q(dir.Path())));
  WaitForTreeReads(tree);
  const auto children = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < tree->model()->rowCount(folder); ++i)
      names.push_back(tree->model()->index(i, 0, folder).data().toString().toStdString());
    return names;
  };
  ASSERT_EQ(children(), std::vector<std::string>{"p.td6"});
  Rename(0, QStringLiteral("q.td6"));
  EXPECT_TRUE(fs::is_directory(dir / "q.td6"));
  EXPECT_EQ(list->Caption(0), "q.td6");
  EXPECT_EQ(list->PathName(0), dir / "q.td6");
  EXPECT_EQ(children(), std::vector<std::string>{"q.td6"});
  tree->SetPath(dir / "q.td6");
  EXPECT_EQ(tree->Path(), dir / "q.td6");
  EXPECT_EQ(ui.Messages, std::vector<std::string>{});
}

TEST_F(ListRename, ARefusedNameRaisesNothing) {
  QSignalSpy changes(list, &TShellListView::Change);
  EXPECT_FALSE(list->model()->setData(list->IndexOf(1), QStringLiteral("z.txt"), Qt::EditRole));
  EXPECT_EQ(ui.Messages, std::vector<std::string>{"Cannot rename x.td6."});
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_EQ(list->PathName(1), dir / "x.td6");
}

}  // namespace
