/*
 * Drives a real main window with synthetic clicks and waits for what they set off. WaitUntilIdle()
 * is the base of the waits: opening a window and waiting for the tree's reads both end in it,
 * while the click helpers return without it, so a caller that needs the posted work done waits
 * itself. IsolatedStart changes the current directory of the whole process, so objects of it that
 * overlap must be nested.
 */
#include "gui_support.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Counts the events delivered to the objects of this thread while it lives.
class EventCounter final : public QObject {
 public:
  EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  int Count = 0;

 protected:
  // Returning false passes the event on to its receiver; true would swallow it.
  bool eventFilter(QObject*, QEvent*) override {
    ++Count;
    return false;
  }
};

}  // namespace

bool WaitUntilIdle(const std::function<bool()>& done) {
  EventCounter events;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  const QDeadlineTimer limit(FaultLimitMs);
  while (!limit.hasExpired()) {
    // Reset on each pass, so that one busy pass does not make the next look busy.
    events.Count = 0;
    // The dispatcher says whether it handled anything (window system events among it);
    // the counter catches the posted events, which some dispatchers leave out.
    const bool handled = dispatcher->processEvents(QEventLoop::AllEvents);
    // Objects given to deleteLater() may otherwise wait for an outer event loop to regain control,
    // and a test has none running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // `done` is asked only after a pass that handled nothing, so a condition that already holds
    // still waits for pending paints.
    if (handled || events.Count > 0) continue;
    if (done()) return true;
    // Nothing to deliver yet: what is awaited comes from another thread or a timer.
    QThread::msleep(1);
  }
  return false;
}

int ExecWith(QDialog& dialog, const std::function<void()>& during) {
  // Queued before exec() starts, so it fires inside the dialog's own loop.
  QTimer::singleShot(0, &dialog, during);
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &dialog, [&dialog] {
    ADD_FAILURE() << "dialog left open";
    // -1 differs from both Rejected (0) and Accepted (1), so the caller can tell a forced close.
    dialog.done(-1);
  });
  limit.start(FaultLimitMs);
  return dialog.exec();
}

IsolatedStart::IsolatedStart() : savedDir_(fs::current_path()) { fs::current_path(work_.Path()); }

// Runs before the members are destroyed, so the process has left work_ by the time that folder's
// own destructor runs.
IsolatedStart::~IsolatedStart() { fs::current_path(savedDir_); }

void IsolatedStart::WriteSystemReg(const std::string& body) {
  const std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n" + body;
  CreateFile(prefix_ / "system.reg", Bytes(text.begin(), text.end()));
}

std::unique_ptr<TMainForm> OpenWindow(const std::string& folder) {
  auto form = std::make_unique<TMainForm>();
  form->show();
  // EXPECT, since ASSERT needs a function returning void.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), FaultLimitMs));
  form->ShellTreeView1()->SetPath(folder);
  EXPECT_TRUE(WaitUntilIdle());
  return form;
}

void ClickRow(TShellListView* list, int row, Qt::KeyboardModifiers modifiers) {
  // visualRect() is in viewport coordinates, hence the click on the viewport, not on the list.
  const QRect r = list->visualRect(list->IndexOf(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

void ClickEmptySpace(TShellListView* list) {
  // Three pixels above the bottom edge: empty only while the rows do not reach down there.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(list->viewport()->width() / 2, list->viewport()->height() - 3));
}

int RowOf(TShellListView* list, const std::string& caption) {
  for (int i = 0; i < list->Count(); ++i)
    if (list->Caption(i) == caption) return i;
  ADD_FAILURE() << "no row " << caption;
  return -1;
}

std::vector<std::string> MemoLines(TMainForm& form) { return form.Lines().Lines(); }

// The reads are taken in the order asked: once a fresh folder asked for last is read,
// so are the ones before it.
void WaitForTreeReads(TShellTreeView* tree) {
  TempDir probe;
  QFileSystemModel& files = tree->Model().Files();
  const QString path = QString::fromStdString(probe.Path().string());
  bool loaded = false;
  const auto connection = QObject::connect(&files, &QFileSystemModel::directoryLoaded,
                                           [&](const QString& folder) { loaded = loaded || folder == path; });
  // Asked for after connecting, so the signal cannot be missed.
  files.fetchMore(files.index(path));
  EXPECT_TRUE(WaitUntilIdle([&] { return loaded; })) << "the tree did not read " << probe.Path();
  // The lambda refers to locals of this call and must not outlive it.
  QObject::disconnect(connection);
}

void CopyTestData(const TempDir& dir, const std::vector<std::string>& names) {
  for (const auto& n : names) fs::copy_file(PathFromUtf8(TestData(n)), dir.Path() / PathFromUtf8(n), fs::copy_options::overwrite_existing);
}

void ExpectChildPasses(const QString& filter, QProcessEnvironment env, const char* childVariable, int limitMs) {
  env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  const bool finished = child.waitForFinished(limitMs);
  const std::string output = child.readAll().toStdString();
  // On a timeout this returns, and QProcess's destructor kills the child.
  ASSERT_TRUE(finished) << "the child did not finish\n" << output;
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(child.exitCode(), 0) << output;
  // The exit code is 0 as well when the filter matches no test, so the count is checked too.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}
