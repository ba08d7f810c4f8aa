// The file-type filter dialog: its controls, the saved states, and the all-files box
// kept in step with the others, driven through clicks on the real boxes.

#include "browser/Filter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "gui_support.h"

namespace {

// In the order of their bits.
const char* const kBoxNames[] = {"FilterTD4CheckBox", "FilterTP4CheckBox", "FilterSV4CheckBox",
                                 "FilterSC4CheckBox", "FilterCusCheckBox", "FilterAllCheckBox"};
// Bit i belongs to kBoxNames[i], and SavedFilterState uses the same layout. Every is the sum of
// all six, 1 + 2 + 4 + 8 + 16 + 32 = 63; a new box needs a bit, a name and a new Every.
enum : std::uint16_t { TD4 = 1, TP4 = 2, SV4 = 4, SC4 = 8, Cus = 16, All = 32, Every = 63 };

// The geometry is the declared one. Its y and height must match exactly, its width is a lower
// limit, and its x is ignored when follows names another control.
struct ControlCase {
  const char* name;
  const char* className;
  const char* caption;
  QRect geometry;
  bool checked;
  bool enabled;
  const char* follows = nullptr;  // the control it stands directly right of
};

TEST(FilterDlg, ControlsAsDeclared) {
  TFilterDlg dlg;
  EXPECT_EQ(dlg.objectName(), "FilterDlg");
  EXPECT_EQ(dlg.windowTitle(), "Filter Dialog");
  // A caption that needs more room than declared (a substituted font) widens its
  // control, what follows it in its row and the dialog: rows and heights stay.
  EXPECT_EQ(dlg.height(), 214);
  // Equal to 203 when every caption fits as declared, larger when the font needs more room.
  EXPECT_GE(dlg.width(), 203);
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "fixed size";

  const ControlCase cases[] = {
      {"Bevel1", "QFrame", nullptr, {8, 8, 185, 161}, false, true},
      {"OKBtn", "QPushButton", "OK", {15, 180, 75, 25}, false, true},
      {"CancelBtn", "QPushButton", "Cancel", {111, 180, 75, 25}, false, true},
      {"FilterTD4CheckBox", "QCheckBox", "*.TD4 : Track files", {32, 24, 145, 17}, true, true},
      {"FilterTP4CheckBox", "QCheckBox", "*.TP4 : Track image files", {32, 48, 145, 17}, false, true},
      {"FilterSV4CheckBox", "QCheckBox", "*.SV4 : Save game files", {32, 72, 145, 17}, true, true},
      {"FilterSC4CheckBox", "QCheckBox", "*.SC4 : Scenario files", {32, 96, 145, 17}, false, true},
      {"FilterCusCheckBox", "QCheckBox", "*.", {32, 120, 28, 17}, false, false},
      {"FilterCustomEdit", "QLineEdit", "", {60, 120, 105, 21}, false, false, "FilterCusCheckBox"},
      {"FilterAllCheckBox", "QCheckBox", "*.* : All files", {32, 144, 97, 17}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* w = dlg.findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(c.className));
    EXPECT_EQ(w->parentWidget(), &dlg);
    // With the declared box of x 32 and width 28 this gives 59 + 1 = 60, the edit's declared x; a
    // wider box pushes the edit along.
    EXPECT_EQ(w->x(), c.follows ? dlg.findChild<QWidget*>(c.follows)->geometry().right() + 1 : c.geometry.x());
    EXPECT_EQ(w->y(), c.geometry.y());
    EXPECT_GE(w->width(), c.geometry.width());
    EXPECT_EQ(w->height(), c.geometry.height());
    EXPECT_EQ(w->isEnabled(), c.enabled);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      EXPECT_EQ(button->text(), c.caption);
      // Push buttons pass through here too; they are not checkable, so their rows say false.
      EXPECT_EQ(button->isChecked(), c.checked);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
      EXPECT_EQ(edit->text(), c.caption);
    }
  }
  EXPECT_TRUE(dlg.findChild<QPushButton*>("OKBtn")->isDefault());
  EXPECT_FALSE(dlg.findChild<QPushButton*>("CancelBtn")->isDefault());
}

TEST(FilterDlg, TabOrder) {
  TFilterDlg dlg;
  const QStringList expected = {"OKBtn",
                                "CancelBtn",
                                "FilterTD4CheckBox",
                                "FilterTP4CheckBox",
                                "FilterSV4CheckBox",
                                "FilterSC4CheckBox",
                                "FilterCusCheckBox",
                                "FilterCustomEdit",
                                "FilterAllCheckBox"};
  QStringList order;
  // The focus chain is a ring, so the walk starts at OK and ends on coming back to it. Disabled
  // controls stay in the chain, which is why the custom box and its edit are expected.
  QWidget* w = dlg.findChild<QWidget*>("OKBtn");
  do {
    // Leaves out widgets that Tab does not stop at, such as the bevel.
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != dlg.findChild<QWidget*>("OKBtn") && order.size() <= expected.size());
  EXPECT_EQ(order, expected);
}

class FilterDialog : public ::testing::Test {
 protected:
  void SetUp() override { Show(); }

  // A showing as the user sees it; stale saved values show that the showing saves anew.
  void Show() {
    // Six boxes give at most 63, so 0xFFFF can never be mistaken for a saved state.
    SavedFilterState = 0xFFFF;
    SavedCustomExtension = QStringLiteral("stale");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, FaultLimitMs));
  }
  // Turns one bit into its box: SV4 is 4, or 1 << 2, so it finds kBoxNames[2]. A combination of
  // bits matches none and gives null, so callers pass a single bit.
  QCheckBox* Box(std::uint16_t bit) const {
    for (int i = 0; i < 6; ++i)
      if (bit == (1 << i)) return dlg.findChild<QCheckBox*>(kBoxNames[i]);
    return nullptr;
  }
  // Reads the boxes themselves, disabled ones included, and not the saved value, so a test can
  // tell the two apart.
  std::uint16_t States() const {
    std::uint16_t states = 0;
    for (int i = 0; i < 6; ++i)
      if (dlg.findChild<QCheckBox*>(kBoxNames[i])->isChecked()) states |= static_cast<std::uint16_t>(1 << i);
    return states;
  }
  // A click on the box's indicator.
  void Click(std::uint16_t bit) {
    QCheckBox* box = Box(bit);
    // The point is 6 pixels from the left edge and halfway down, so it stays on the indicator
    // however wide the caption becomes.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  void Press(const char* button) { QTest::mouseClick(dlg.findChild<QPushButton*>(button), Qt::LeftButton); }
  QLineEdit* Edit() const { return dlg.findChild<QLineEdit*>("FilterCustomEdit"); }

  TFilterDlg dlg;
};

TEST_F(FilterDialog, FirstShowingSavesTheStartStates) {
  EXPECT_EQ(SavedFilterState, TD4 | SV4);
  // Pins the number itself, which the line above would not do if the enum's values changed.
  EXPECT_EQ(SavedFilterState, 5);
  EXPECT_TRUE(SavedCustomExtension.isEmpty());
}

TEST_F(FilterDialog, ClicksChangeTheBoxes) {
  Click(TP4);
  EXPECT_EQ(States(), TD4 | TP4 | SV4);
  Click(TD4);
  EXPECT_EQ(States(), TP4 | SV4);
}

TEST_F(FilterDialog, CheckingAllFilesChecksEveryBoxTheDisabledOneToo) {
  Click(All);
  EXPECT_EQ(States(), Every);
  EXPECT_TRUE(Box(Cus)->isChecked());
  // The box was checked by the dialog's code, since a disabled box takes no clicks.
  EXPECT_FALSE(Box(Cus)->isEnabled());
}

TEST_F(FilterDialog, UncheckingAFileTypeUnchecksAllFiles) {
  for (const std::uint16_t bit : {TD4, TP4, SV4, SC4}) {
    SCOPED_TRACE(bit);
    Click(All);
    ASSERT_EQ(States(), Every);
    Click(bit);
    EXPECT_EQ(States(), Every & ~bit & ~All);
    // Checks the type again so that the next round starts with all files unchecked. For TP4 the
    // states run 63, 29, 31, and the next click on all files gives 63 again.
    Click(bit);
  }
}

TEST_F(FilterDialog, CheckingAFileTypeLeavesAllFilesAlone) {
  Click(SC4);
  EXPECT_EQ(States(), TD4 | SV4 | SC4);
  // All five checked, but not through the all-files box.
  Click(All);
  Click(TP4);
  ASSERT_EQ(States(), Every & ~TP4 & ~All);
  Click(TP4);
  // The link works one way: all five types are checked again, giving 31, but the all-files box
  // stays off.
  EXPECT_EQ(States(), Every & ~All);
}

TEST_F(FilterDialog, UncheckingAllFilesLeavesTheOthers) {
  Click(All);
  Click(All);
  // The second click clears only its own bit, 63 to 31; the start states 5 do not come back.
  EXPECT_EQ(States(), Every & ~All);
}

TEST_F(FilterDialog, CancelRestoresTheStatesOfTheShowing) {
  Click(All);
  Click(TP4);
  Press("CancelBtn");
  // Before Cancel the states are 63 - 2 - 32 = 29; afterwards they are the 5 saved when the dialog
  // was shown.
  EXPECT_EQ(States(), TD4 | SV4);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(FilterDialog, CancelRestoresAllFilesWhenItWasChecked) {
  Click(All);
  Press("OKBtn");
  // Showing again moves the restore point from 5 to 63, so the Cancel below must bring back all
  // files as well.
  Show();
  ASSERT_EQ(SavedFilterState, Every);
  Click(TP4);
  ASSERT_EQ(States(), Every & ~TP4 & ~All);
  Press("CancelBtn");
  EXPECT_EQ(States(), Every);
}

TEST_F(FilterDialog, EscapeIsCancel) {
  Click(All);
  // The key goes to a check box, which does not use it, and so passes up to the dialog.
  QTest::keyClick(Box(TD4), Qt::Key_Escape);
  EXPECT_EQ(States(), TD4 | SV4);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(FilterDialog, CloseButtonKeepsTheChanges) {
  Click(All);
  // QDialog's own close handling calls reject(), as Escape does, yet here the changes must stay.
  // Restoring on every reject() would break this test.
  dlg.close();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(States(), Every);
  Show();
  EXPECT_EQ(SavedFilterState, Every);
}

TEST_F(FilterDialog, OkKeepsTheChangesAndTheNextShowingSavesThem) {
  Click(TP4);
  Press("OKBtn");
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(States(), TD4 | TP4 | SV4);
  // OK itself is only seen to keep the boxes; the saved value is read after the next showing, when
  // 1 + 2 + 4 = 7 replaces the stale one.
  Show();
  EXPECT_EQ(SavedFilterState, TD4 | TP4 | SV4);
  EXPECT_EQ(States(), TD4 | TP4 | SV4);
}

TEST_F(FilterDialog, EnterPressesOk) {
  Click(SC4);
  // Return is sent to a check box, not to OK, so it works through the dialog's default button.
  QTest::keyClick(Box(SC4), Qt::Key_Return);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(States(), TD4 | SV4 | SC4);
}

TEST_F(FilterDialog, TheUserCannotChangeTheCustomExtension) {
  Click(Cus);
  EXPECT_FALSE(Box(Cus)->isChecked());
  // The edit is disabled, so typed keys do not reach it; setText() from code still works, as the
  // next test relies on.
  QTest::keyClicks(Edit(), "TD6");
  EXPECT_TRUE(Edit()->text().isEmpty());
}

TEST_F(FilterDialog, CustomTextIsSavedOnShowAndRestoredOnCancel) {
  // The first showing saved an empty text, so Cancel must clear this one.
  Edit()->setText(QStringLiteral("TD6"));
  Press("CancelBtn");
  EXPECT_TRUE(Edit()->text().isEmpty());
  Edit()->setText(QStringLiteral("SV6"));
  Show();
  EXPECT_EQ(SavedCustomExtension, "SV6");
}

TEST_F(FilterDialog, CentredOnTheScreen) {
  const QPoint centre = dlg.screen()->availableGeometry().center();
  // The distance is |dx| + |dy|; 2 leaves room for rounding when a size is odd.
  EXPECT_LE((dlg.frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST(FilterDlg, ShownModallyEndsWithOkOrCancel) {
  TFilterDlg dlg;
  // Both rounds use one dialog, so it must also run modally again after OK has ended it.
  for (const char* button : {"OKBtn", "CancelBtn"}) {
    SCOPED_TRACE(button);
    const int result = ExecWith(dlg, [&] { QTest::mouseClick(dlg.findChild<QPushButton*>(button), Qt::LeftButton); });
    EXPECT_EQ(result, std::string(button) == "OKBtn" ? QDialog::Accepted : QDialog::Rejected);
  }
}

}  // namespace
