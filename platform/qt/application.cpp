/*
 * Keeps the program running when an event handler throws, and shows errors, messages and questions
 * in modal boxes. An exception caught by notify or Guard goes to the ShowError of Platform(). Each
 * box of TQtUi first runs one hook shared by all instances, then blocks its caller until it is
 * closed.
 */
#include "platform/qt/application.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

namespace {
QString AppTitle() {
  const auto* app = qobject_cast<const TApplication*>(QCoreApplication::instance());
  return app && !app->Title().isEmpty() ? app->Title() : QStringLiteral("Ridescope");
}

void ReportCurrentException() {
  try {
    // Rethrows the exception being handled to learn its type, so this may run only inside a catch
    // block; elsewhere a bare throw ends the program.
    throw;
  } catch (const std::exception& e) {
    Platform().ShowError(e.what());
  } catch (...) {
    Platform().ShowError("Unknown error");
  }
}
}  // namespace

QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQString(const QString& s) { return s.toUtf8().toStdString(); }

char SystemDecimalSeparator() {
  // A comma locale gives ','; a longer or non-ASCII separator, such as U+066B, becomes '.', since
  // the result must fit one char.
  const QString point = QLocale::system().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}
TApplication::~TApplication() = default;

void TApplication::SetTitle(const QString& title) {
  title_ = title;
  // Not the display name as well: Qt would add that to every other window's caption.
  setApplicationName(title);
}

void TApplication::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    ReportCurrentException();
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
    // Counts the event as handled, since the receiver's own answer was lost with the exception.
    return true;
  }
}

namespace {
std::function<void()>& BeforeBox() {
  static std::function<void()> hook;
  return hook;
}
void RunBeforeBox() {
  if (BeforeBox()) BeforeBox()();
}
}  // namespace

void TQtUi::SetBeforeBox(std::function<void()> hook) { BeforeBox() = std::move(hook); }

void TQtUi::ShowMessage(const std::string& text) {
  RunBeforeBox();
  QMessageBox box(QMessageBox::NoIcon, AppTitle(), ToQString(text), QMessageBox::Ok, QApplication::activeWindow());
  box.setObjectName("MessageBox");
  box.exec();
}

bool TQtUi::WarningYesNo(const std::string& text) {
  RunBeforeBox();
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), ToQString(text),
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  box.setObjectName("WarningBox");
  box.setDefaultButton(QMessageBox::Yes);
  // Escape and the close button answer No, while Enter takes the default Yes.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TQtUi::ShowError(const std::string& text) {
  RunBeforeBox();
  QMessageBox box(QMessageBox::Critical, AppTitle(), ToQString(text), QMessageBox::Ok, QApplication::activeWindow());
  box.setObjectName("ErrorBox");
  box.exec();
}

void TQtUi::SetCursor(TCursor cursor) {
  // Qt stacks override cursors, so an unchanged value must not push again: setting crHourGlass
  // twice pushes once, and a single restore undoes it.
  if (cursor == cursor_) return;
  if (cursor_ == crHourGlass) QApplication::restoreOverrideCursor();
  if (cursor == crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  cursor_ = cursor;
}

void TQtUi::ProcessMessages() { QCoreApplication::processEvents(); }
