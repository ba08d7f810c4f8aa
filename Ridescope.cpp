// The program block: title, the three forms, the message loop.
#include <QLocale>

#include "browser/main.h"
#include "platform/qt/application.h"
#include "platform/sysutils.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  TQtUi ui;
  SetUi(&ui);
  app.SetTitle(QStringLiteral("Ridescope"));
  const QString point = QLocale::system().decimalPoint();
  DecimalSeparator = point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
  int result = 0;
  {
    TMainForm form;
    form.show();
    result = app.exec();
  }
  SetUi(nullptr);
  return result;
}
