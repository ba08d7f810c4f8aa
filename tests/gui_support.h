#pragma once
// Helpers of the widget tests: a main window on a folder of the test's own, a fake
// Wine prefix for the registry, clicks on the file list's rows, and waits bounded by a
// limit that only a fault reaches.

#include <QDialog>
#include <QProcessEnvironment>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "browser/main.h"
#include "platform/qt/shelllistview.h"
#include "platform/qt/shelltreeview.h"
#include "support.h"

// The longest a test waits for what a step sets off, in milliseconds. Tests run many at a
// time on a loaded machine: only a fault takes this long.
constexpr int FaultLimitMs = 30000;

// Processes events until `done` holds and none is left to deliver: whatever the steps so
// far set off in this thread, paints included, has happened. False if FaultLimitMs
// passes first.
[[nodiscard]] bool WaitUntilIdle(const std::function<bool()>& done = [] { return true; });

// Counts the paint events that reach the watched widgets.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->installEventFilter(this);
  }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Count;
    return false;
  }
};

// Runs `dialog` modally with `during` run once its loop is up; a dialog that `during`
// leaves open is a failure, closed at the fault limit so that the run goes on.
int ExecWith(QDialog& dialog, const std::function<void()>& during);

// Runs this test program again with the tests that `filter` names, in `env` with
// `childVariable` set (the child's tests run only where it is), and expects its one test
// to pass, not skip, within `limitMs`.
void ExpectChildPasses(const QString& filter, QProcessEnvironment env, const char* childVariable, int limitMs);

// Points the registry at a prefix of the test's own (no keys unless written) and the
// current directory at a folder of its own; both are put back afterwards.
class IsolatedStart {
 public:
  IsolatedStart();
  ~IsolatedStart();
  // Writes the prefix's machine hive; `body` is the text after the header line.
  void WriteSystemReg(const std::string& body);
  const TempDir& Prefix() const { return prefix_; }
  const TempDir& WorkDir() const { return work_; }

 private:
  TempDir prefix_, work_;
  ScopedEnvironment prefixVar_{"WINEPREFIX", prefix_.Path().c_str()};
  std::filesystem::path savedDir_;
};

// Shows a main window and opens `folder` in its tree.
std::unique_ptr<TMainForm> OpenWindow(const std::string& folder);
void ClickRow(TShellListView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void ClickEmptySpace(TShellListView* list);
int RowOf(TShellListView* list, const std::string& caption);
std::vector<std::string> MemoLines(TMainForm& form);
// The tree reads folders in the background, one after another: returns once the reads
// asked for so far are done.
void WaitForTreeReads(TShellTreeView* tree);
// A fixture's main window on a folder of the test's own, started isolated and with its
// boxes recorded: fill the folder, then Open() it.
class WindowOnFolder : public ::testing::Test {
 protected:
  void Open(const TempDir& folder) {
    form = OpenWindow(folder.Path().string());
    list = form->ShellListView1();
  }
  void Open() { Open(dir); }

  IsolatedStart start;
  RecordingUi ui;
  TempDir dir;
  std::unique_ptr<TMainForm> form;
  TShellListView* list = nullptr;
};

// Copies files of the real game files folder into `dir`.
void CopyTestData(const TempDir& dir, const std::vector<std::string>& names);
