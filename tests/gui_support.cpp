/*
 * Gives widget tests a working directory and registry hive of their own, opens a shown main window
 * on a folder, and turns row numbers into mouse clicks on the list's viewport.
 */
#include "gui_support.h"

#include <QApplication>
#include <cstdlib>

namespace fs = std::filesystem;

IsolatedStart::IsolatedStart() : savedDir_(fs::current_path()) { fs::current_path(work_.Path()); }

// This body runs before the members are destroyed, so the process has already left work_ when that
// TempDir goes away.
IsolatedStart::~IsolatedStart() { fs::current_path(savedDir_); }

void IsolatedStart::WriteSystemReg(const std::string& body) {
  const std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n" + body;
  CreateFile(prefix_ / "system.reg", Bytes(text.begin(), text.end()));
}

std::unique_ptr<TMainForm> OpenWindow(const std::string& folder) {
  auto form = std::make_unique<TMainForm>();
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->ShellTreeView1()->SetPath(folder);
  QApplication::processEvents();
  return form;
}

void ClickRow(TShellListView* list, int row, Qt::KeyboardModifiers modifiers) {
  const QRect r = list->visualRect(list->IndexOf(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

void ClickEmptySpace(TShellListView* list) {
  // Three pixels above the bottom edge is empty only while the rows leave that strip free, so use
  // it on short lists.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(list->viewport()->width() / 2, list->viewport()->height() - 3));
}

int RowOf(TShellListView* list, const std::string& caption) {
  for (int i = 0; i < list->Count(); ++i)
    if (list->Caption(i) == caption) return i;
  // Marks the test failed without stopping it, so the caller goes on with row -1.
  ADD_FAILURE() << "no row " << caption;
  return -1;
}

std::vector<std::string> MemoLines(TMainForm& form) { return form.Lines().Lines(); }

void CopyTestData(const TempDir& dir, const std::vector<std::string>& names) {
  for (const auto& n : names) fs::copy_file(PathFromUtf8(TestData(n)), dir.Path() / PathFromUtf8(n), fs::copy_options::overwrite_existing);
}
