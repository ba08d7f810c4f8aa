// The captions as the window system gets them. Qt may add to a window's title on its way
// to the window system, where windowTitle() does not show it, so the titles are read
// back from a real X server: an Xvfb of the test's own, with a child process of this test
// program showing each window on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "browser/About.h"
#include "browser/Filter.h"
#include "gui_support.h"
#include "platform/qt/application.h"

#ifdef RIDESCOPE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

constexpr const char* ChildVariable = "RIDESCOPE_X_TITLES_CHILD";
// What only a fault reaches: a window that never shows, a title that never arrives.
constexpr int kWaitMs = 60000;

bool InChild() { return !qEnvironmentVariableIsEmpty(ChildVariable); }

#ifdef RIDESCOPE_HAVE_XCB

// A connection of its own to the X server, which sees the windows as a window manager
// does.
class XServer {
 public:
  XServer() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~XServer() { xcb_disconnect(connection_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Connected() const { return xcb_connection_has_error(connection_) == 0; }
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
  }
  // The property's bytes; none when the window does not have it.
  std::optional<std::string> Property(xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    std::optional<std::string> value;
    if (reply && reply->type != XCB_ATOM_NONE)
      value.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    return value;
  }

 private:
  xcb_connection_t* connection_;
};

// Runs `during` once the modal loop of the box that `show` opens is up; a box the test
// fails to close is closed after a while, so that the run never hangs.
void WhileModal(const std::function<void()>& show, const std::function<void(QWidget*)>& during) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    QWidget* box = QApplication::activeModalWidget();
    if (box) {
      during(box);
    } else {
      ADD_FAILURE() << "no box is open";
    }
  });
  QTimer leftOpen;
  leftOpen.setSingleShot(true);
  QObject::connect(&leftOpen, &QTimer::timeout, [] {
    ADD_FAILURE() << "box left open";
    while (QWidget* box = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(box)) {
        dialog->done(QDialog::Rejected);
      } else {
        box->hide();
      }
    }
  });
  leftOpen.start(2 * kWaitMs);
  show();
  EXPECT_TRUE(ran);
}

void ClickOn(QWidget* box, QMessageBox::StandardButton button) {
  auto* messageBox = qobject_cast<QMessageBox*>(box);
  ASSERT_NE(messageBox, nullptr);
  ASSERT_NE(messageBox->button(button), nullptr);
  messageBox->button(button)->click();
}

struct WindowCase {
  const char* name;
  std::string caption;
  // Shows the window and hands it to `read` while it is on screen.
  std::function<void(TMainForm& form, const std::function<void(QWidget*)>& read)> show;
};

// A message box that `open` raises, read while it is up and closed with `answer`.
WindowCase BoxCase(const char* name, const char* caption, void (*open)(), QMessageBox::StandardButton answer) {
  return {name, caption, [open, answer](TMainForm&, const auto& read) {
            WhileModal(open, [&](QWidget* box) {
              read(box);
              ClickOn(box, answer);
            });
          }};
}

const WindowCase kWindows[] = {
    {"main window", "Ridescope", [](TMainForm& form, const auto& read) { read(&form); }},
    BoxCase("error box", "Ridescope", [] { TQtUi().ShowError("Cannot open file x.td6"); }, QMessageBox::Ok),
    BoxCase("message box", "Ridescope", [] { TQtUi().ShowMessage("@3 there is 5A"); }, QMessageBox::Ok),
    BoxCase("overwrite question", "Warning", [] { TQtUi().WarningYesNo("Overwrite x.td6?"); }, QMessageBox::No),
    {"About box", " About Ridescope",
     [](TMainForm& form, const auto& read) {
       TAboutBox about(&form);
       WhileModal([&] { about.exec(); },
                  [&](QWidget* box) {
                    read(box);
                    about.accept();
                  });
     }},
    {"filter dialog", "Filter Dialog",
     [](TMainForm& form, const auto& read) {
       TFilterDlg filter(&form);
       filter.show();
       read(&filter);
       filter.hide();
     }},
};

TEST(WindowTitlesChild, TheXServerHasEachCaption) {
  if (!InChild()) GTEST_SKIP() << "runs only as the child process of WindowTitles.AreTheCaptionsOnAnXServer";
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  XServer x;
  ASSERT_TRUE(x.Connected()) << "no connection to " << qgetenv("DISPLAY").toStdString();
  const xcb_atom_t netWmName = x.Atom("_NET_WM_NAME");
  ASSERT_NE(netWmName, static_cast<xcb_atom_t>(XCB_ATOM_NONE));

  IsolatedStart start;
  TMainForm form;
  form.show();
  int read = 0;
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    c.show(form, [&](QWidget* window) {
      ++read;
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs)) << "never shown";
      const auto id = static_cast<xcb_window_t>(window->winId());
      std::optional<std::string> title;
      ASSERT_TRUE(QTest::qWaitFor([&] { return (title = x.Property(id, netWmName)).has_value(); }, kWaitMs))
          << "no _NET_WM_NAME";
      // Set together with _NET_WM_NAME where Qt sets it at all.
      const std::optional<std::string> name = x.Property(id, XCB_ATOM_WM_NAME);
      std::cout << c.name << ": _NET_WM_NAME \"" << *title << "\", WM_NAME "
                << (name ? "\"" + *name + "\"" : std::string("not set")) << std::endl;
      EXPECT_EQ(*title, c.caption) << "_NET_WM_NAME";
      if (name) {
        EXPECT_EQ(*name, c.caption) << "WM_NAME";
      }
    });
  }
  EXPECT_EQ(read, static_cast<int>(std::size(kWindows)));
}

#endif

// Ends the X server however the test ends.
class XvfbProcess {
 public:
  ~XvfbProcess() {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(kWaitMs)) process.kill();
    process.waitForFinished(kWaitMs);
  }
  QProcess process;
};

TEST(WindowTitles, AreTheCaptionsOnAnXServer) {
  if (InChild()) GTEST_SKIP() << "the child runs only the checks";
#ifndef RIDESCOPE_HAVE_XCB
  GTEST_SKIP() << "built without libxcb: the titles cannot be read from an X server";
#else
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  XvfbProcess server;
  // The server picks a free display and writes its number once it takes connections.
  server.process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
  if (!server.process.waitForStarted(kWaitMs))
    GTEST_SKIP() << "Xvfb cannot start: " << server.process.errorString().toStdString();
  QByteArray display;
  const QDeadlineTimer deadline(kWaitMs);
  while (!display.contains('\n') && server.process.state() == QProcess::Running &&
         server.process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
    display += server.process.readAllStandardOutput();
  display += server.process.readAllStandardOutput();
  if (!display.contains('\n'))
    GTEST_SKIP() << "Xvfb opened no display: " << server.process.readAllStandardError().toStdString();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  ExpectChildPasses(QStringLiteral("WindowTitlesChild.*"), env, ChildVariable, 4 * kWaitMs);
#endif
}

}  // namespace
