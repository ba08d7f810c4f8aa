// Report numbers under a C library locale whose decimal separator is a comma. The
// application object sets that locale from the environment, so the check runs in a
// child process of this test program started with such an environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <clocale>
#include <filesystem>

#include "browser/report/formats.h"
#include "browser/report/parkstats.h"
#include "platform/qt/application.h"
#include "platform/sysutils.h"
#include "gui_support.h"

namespace {

constexpr const char* ChildVariable = "RIDESCOPE_COMMA_LOCALE_CHILD";

bool InChild() { return !qEnvironmentVariableIsEmpty(ChildVariable); }

class SeparatorKept {
 public:
  SeparatorKept() : saved_(DecimalSeparator) {}
  ~SeparatorKept() { DecimalSeparator = saved_; }

 private:
  char saved_;
};

TEST(CommaLocaleChild, ReportsUseTheSeparatorTakenAtStartUp) {
  if (!InChild()) GTEST_SKIP() << "runs only as the child process of CommaLocale.ReportNumbersFollowOneSeparator";
  SeparatorKept kept;
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the application object did not set the comma locale";
  DecimalSeparator = SystemDecimalSeparator();
  EXPECT_EQ(DecimalSeparator, ',');
  EXPECT_EQ(FloatToStrFixed(6.5, 6, 2), "6,50");
  // A system locale that disagrees with the C library's: the separator taken at
  // start-up is the one shown.
  DecimalSeparator = '.';
  EXPECT_EQ(FloatToStrFixed(6.5, 6, 2), "6.50");
  EXPECT_EQ(FloatToStrFixed(1234567.0, 6, 2), "1.23457E+06");
  EXPECT_EQ(RatingText(76), "7.60");
  EXPECT_EQ(AverageText(1234, 2), "6.17");
  DecimalSeparator = ';';
  EXPECT_EQ(FloatToStrFixed(-0.25, 6, 2), "-0;25");
}

TEST(CommaLocale, ReportNumbersFollowOneSeparator) {
  if (InChild()) GTEST_SKIP() << "the child runs only the checks";
  const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
  if (localedef.isEmpty()) GTEST_SKIP() << "localedef is not installed: no comma locale can be built";
  TempDir locales;
  const QString localeDir = QString::fromStdString((locales.Path() / "de_DE.UTF-8").string());
  QProcess build;
  build.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                          localeDir});
  ASSERT_TRUE(build.waitForFinished(120000)) << "localedef did not finish";
  // localedef may warn and still write the locale.
  if (!std::filesystem::exists(locales.Path() / "de_DE.UTF-8" / "LC_NUMERIC"))
    GTEST_SKIP() << "localedef could not build de_DE.UTF-8: " << build.readAllStandardError().toStdString();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LOCPATH"), QString::fromStdString(locales.Path().string()));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  ExpectChildPasses(QStringLiteral("CommaLocaleChild.*"), env, ChildVariable, 120000);
}

}  // namespace
