// The program block: the title, the three forms in their order, the message loop.
#include "browser/About.h"
#include "browser/Filter.h"
#include "browser/main.h"
#include "platform/qt/application.h"
#include "platform/sysutils.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  TQtUi ui;
  SetUi(&ui);
  app.SetTitle(QStringLiteral("Ridescope"));
  // Ratings are written with the user's decimal separator.
  DecimalSeparator = SystemDecimalSeparator();
  int result = 0;
  {
    TMainForm form;
    TAboutBox about(&form);
    AboutBox = &about;
    TFilterDlg filter(&form);
    FilterDlg = &filter;
    form.show();
    result = app.exec();
    AboutBox = nullptr;
    FilterDlg = nullptr;
  }
  SetUi(nullptr);
  return result;
}
