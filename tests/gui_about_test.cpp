// The About box: its controls, its one-paragraph text, and its modal showing.

#include "browser/About.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <set>

#include "gui_support.h"

namespace {

// The pieces are joined exactly as written: no space follows "(SC4 & SC6)." and one space ends the
// text. The tests compare the whole string, so both details count.
const QString kAboutText = QStringLiteral(
    "This program allows the user to inspect files associated with "
    "RollerCoaster Tycoon (1 and 2), such as the track save files (TD4 & TD6), and game save files (SV4 & SV6), "
    "and scenario files (SC4 & SC6)."
    "Information about RollerCoaster Tycoon files is displayed below the directory window. ");

// One expected control. Its position is relative to the parent named here, not to the dialog. A
// width of 0, as in {220, 10, 0, 0}, means that only the position is compared.
struct ControlCase {
  const char* name;
  const char* className;
  const char* parent;
  QRect geometry;  // only the position for labels, whose size follows their text
};

TEST(AboutBox, ControlsAsDeclared) {
  TAboutBox box;
  EXPECT_EQ(box.objectName(), "AboutBox");
  EXPECT_EQ(box.windowTitle(), " About Ridescope");
  EXPECT_EQ(box.size(), QSize(337, 308));
  EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "fixed size";
  EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  const ControlCase cases[] = {
      {"Panel1", "QFrame", "AboutBox", {8, 8, 321, 140}},
      {"ProductName", "QLabel", "Panel1", {220, 10, 0, 0}},
      {"Version", "QLabel", "Panel1", {225, 26, 0, 0}},
      {"Panel2", "QFrame", "Panel1", {16, 12, 169, 113}},
      {"Image1", "QLabel", "Panel2", {15, 32, 130, 40}},
      {"OKButton", "QPushButton", "AboutBox", {140, 282, 65, 23}},
      {"Memo1", "QPlainTextEdit", "AboutBox", {8, 155, 321, 124}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Searches all levels below the box, so the parent has to be checked separately.
    const auto* w = box.findChild<QWidget*>(c.name);
    // Fatal, because the following lines use the pointer.
    ASSERT_NE(w, nullptr);
    // inherits also accepts a subclass of the named class.
    EXPECT_TRUE(w->inherits(c.className));
    EXPECT_EQ(w->parentWidget()->objectName(), c.parent);
    if (c.geometry.width() > 0) {
      EXPECT_EQ(w->geometry(), c.geometry);
    } else {
      EXPECT_EQ(w->pos(), c.geometry.topLeft());
    }
  }
  EXPECT_EQ(box.findChild<QLabel*>("ProductName")->text(), "Ridescope");
  EXPECT_EQ(box.findChild<QLabel*>("Version")->text(), "Version 2.01");
  const auto* ok = box.findChild<QPushButton*>("OKButton");
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(ok->isDefault());
  const auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  const auto* panel2 = box.findChild<QWidget*>("Panel2");
  EXPECT_TRUE(panel2->autoFillBackground());
  EXPECT_EQ(panel2->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(box.findChild<QLabel*>("Image1")->pixmap().size(), QSize(130, 40));
}

TEST(AboutBox, LogoIs130By40In256Colours) {
  const QImage logo = TAboutBox::Logo();
  EXPECT_EQ(logo.size(), QSize(130, 40));
  EXPECT_EQ(logo.format(), QImage::Format_Indexed8);
  EXPECT_EQ(logo.colorCount(), 256);
  std::set<int> used;
  // Counts the colour indices that pixels really use; the size of the colour table alone would
  // also fit a blank image.
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x) used.insert(logo.pixelIndex(x, y));
  EXPECT_GT(used.size(), 30u) << "a picture, not a plain area";
}

TEST(AboutBox, MemoHoldsTheFourPiecesAsOneParagraph) {
  TAboutBox box;
  const auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
  EXPECT_EQ(memo->toPlainText(), kAboutText);
  // A line break between the pieces would start a new text block, so one block means one
  // paragraph.
  EXPECT_EQ(memo->document()->blockCount(), 1);
}

// The same box object is run twice, to show that closing it neither uses up the text nor adds it
// again. The click on OK inside the callback is what ends each modal run.
TEST(AboutBox, ShownTwiceShowsTheSameText) {
  TAboutBox box;
  auto* ok = box.findChild<QPushButton*>("OKButton");
  const auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    const int result = ExecWith(box, [&] {
      EXPECT_TRUE(box.isVisible());
      EXPECT_EQ(memo->toPlainText(), kAboutText);
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
  }
  EXPECT_EQ(memo->toPlainText(), kAboutText);
}

TEST(AboutBox, OtherWindowsTakeNoInputWhileItIsShown) {
  QWidget main;
  main.resize(200, 100);
  QPushButton button("Refresh", &main);
  button.setGeometry(10, 10, 100, 30);
  main.show();
  // The window has to be on screen before clicks sent to it can count.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, FaultLimitMs));
  QSignalSpy clicks(&button, &QPushButton::clicked);
  // The button is a direct child of the window, so its geometry is already in window coordinates.
  const QPoint buttonCentre = button.geometry().center();

  TAboutBox box;
  const int result = ExecWith(box, [&] {
    EXPECT_EQ(QApplication::activeModalWidget(), &box);
    EXPECT_EQ(QGuiApplication::modalWindow(), box.windowHandle());
    // The click goes to the window rather than straight to the button widget, so it passes through
    // the window-level handling where a modal dialog blocks input.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, buttonCentre);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(box.focusWidget(), box.findChild<QPushButton*>("OKButton")) << "OK is the active control";
    box.close();  // the title bar's close button
  });
  EXPECT_NE(result, -1);
  EXPECT_FALSE(box.isVisible());
  // The counter-check: without it, a click that simply missed the button would also have left the
  // count at 0.
  QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, buttonCentre);
  EXPECT_EQ(clicks.count(), 1) << "the same click gets through once the box is closed";
}

TEST(AboutBox, TabMovesFromOkToTheMemo) {
  TAboutBox box;
  auto* ok = box.findChild<QPushButton*>("OKButton");
  ExecWith(box, [&] {
    ASSERT_EQ(box.focusWidget(), ok);
    // Starts from OK, which the check above confirms has the focus when the box opens.
    QTest::keyClick(ok, Qt::Key_Tab);
    EXPECT_EQ(box.focusWidget(), box.findChild<QPlainTextEdit*>("Memo1"));
    box.close();
  });
}

TEST(AboutBox, CentredOnTheScreen) {
  QWidget main;
  // Placed in a corner, so that a box centred on its parent instead of the screen would be far
  // off.
  main.setGeometry(0, 0, 200, 100);
  main.show();
  TAboutBox box(&main);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, FaultLimitMs));
  const QPoint centre = box.screen()->availableGeometry().center();
  // Whole-pixel rounding can shift the centre by one in each direction, hence 2 in total. The
  // frame is measured, title bar included, against the screen area left free by task bars.
  EXPECT_LE((box.frameGeometry().center() - centre).manhattanLength(), 2);
}

}  // namespace
