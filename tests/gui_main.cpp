// Entry point of the widget tests: one application object for the whole run, as the
// program makes it.
#include <gtest/gtest.h>

#include "platform/qt/application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("Ridescope"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
