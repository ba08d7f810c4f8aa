#pragma once
// The application object: its title captions the message boxes, and an error that
// escapes any event handler is shown in a box while the program keeps running.

#include <QApplication>
#include <functional>
#include <string>

#include "platform/ui.h"

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  void SetTitle(const QString& title);
  QString Title() const { return title_; }
  // Runs a handler the way an event handler runs: an error ends it, is shown, and the
  // program goes on.
  static void Guard(const std::function<void()>& handler);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
};

// Message boxes, cursor and event processing for the real widgets.
class TQtUi final : public TUi {
 public:
  void ShowMessage(const std::string& text) override;
  bool WarningYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  TCursor Cursor() const override { return cursor_; }
  void SetCursor(TCursor cursor) override;
  void ProcessMessages() override;

  // Runs before each box, whichever instance shows it, so that what the window holds
  // back is on screen behind the box. Empty puts none.
  static void SetBeforeBox(std::function<void()> hook);

 private:
  TCursor cursor_ = crDefault;
};

// Every std::string of the program is UTF-8: paths, captions, messages and report lines
// (game texts are turned into UTF-8 where the reports take them out of the file).
QString ToQString(const std::string& s);
std::string FromQString(const QString& s);

// The system locale's decimal separator as reports write it: '.' where it is not one
// ASCII character.
char SystemDecimalSeparator();
