// The dialogs' captions under a substituted font: the design's pixel height is kept,
// and every caption gets the room its text needs without controls running into each
// other or out of the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <functional>
#include <memory>

#include "browser/About.h"
#include "browser/Filter.h"

namespace {

// Dialogs are made through factories, their controls and frames are gathered, and the geometry is
// compared with the parent, the caption's text and the siblings. The substitute cases swap the
// application font, build the dialog and put the font back before measuring, so what is measured
// is the font the dialog took while it was made. With the design font installed nothing is
// substituted, so the font-height check and the substitute cases are left out.
bool DesignFontInstalled() {
  return QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive);
}

// The application font while a dialog is made, put back afterwards.
class ApplicationFont {
 public:
  // The old font is copied in the initialiser, before the body replaces it; read any later, the
  // destructor would put the substitute back.
  explicit ApplicationFont(const QFont& font) : saved_(QApplication::font()) { QApplication::setFont(font); }
  ~ApplicationFont() { QApplication::setFont(saved_); }

 private:
  QFont saved_;
};

// Both changes matter: the 20 pixels must give way to the design's 11, while the extra 3 pixels
// after each letter must survive and make the captions wider.
QFont WideFont() {
  QFont font = QApplication::font();
  font.setPixelSize(20);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  return font;
}

// Holds a factory, not a dialog, because the table is a global built before the application object
// exists, and because each test chooses the font in effect when the dialog is made.
struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<QDialog>()> make;
};

const DialogCase kDialogs[] = {
    {"AboutBox", [] { return std::make_unique<TAboutBox>(); }},
    {"FilterDlg", [] { return std::make_unique<TFilterDlg>(); }},
};

// Compares the exact class. QLabel derives from QFrame, so an inheritance test would take labels
// for frames and excuse their overlaps.
bool IsPlainFrame(const QWidget* w) {
  return w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QWidget::staticMetaObject;
}

// The controls laid out in `parent` and in the frames within it.
void CollectControls(QWidget* parent, std::vector<QWidget*>& out) {
  for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // isHidden() is true only for a control hidden in its own right. isVisible() would be false
    // for all of them here, as the dialog is never shown.
    if (w->isWindow() || w->isHidden()) continue;
    out.push_back(w);
    if (IsPlainFrame(w)) CollectControls(w, out);
  }
}

// The width the text takes where the control draws it, against the room there is.
std::pair<int, int> TextNeedAndRoom(const QWidget* w) {
  // A push button's size hint includes its border and padding, so the bare text is measured
  // against the style's contents rectangle instead. The mnemonic flag keeps the & of a shortcut
  // from counting as a letter.
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return {button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width(), contents.width()};
  }
  return {w->sizeHint().width(), w->width()};
}

QString CaptionOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

void ExpectCaptionsFit(QDialog& dialog) {
  std::vector<QWidget*> controls;
  CollectControls(&dialog, controls);
  int captions = 0;
  for (QWidget* w : controls) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << "runs out of its parent";
    if (CaptionOf(w).isEmpty()) continue;
    ++captions;
    if (!DesignFontInstalled()) {
      EXPECT_EQ(w->font().pixelSize(), 11);
    }
    const auto [need, room] = TextNeedAndRoom(w);
    EXPECT_GE(room, need) << "caption cut: " << CaptionOf(w).toStdString();
  }
  // Guards against an empty pass: with no controls found, the loops would check nothing and
  // succeed.
  EXPECT_GT(captions, 1);
  // Siblings stand apart, or one is a frame drawn around the other.
  for (QWidget* a : controls)
    for (QWidget* b : controls) {
      // Ordering the pointers visits each pair once and skips a control paired with itself.
      // Geometry is relative to the parent, so only siblings can be compared.
      if (a >= b || a->parentWidget() != b->parentWidget() || !a->geometry().intersects(b->geometry())) continue;
      const bool framed = (IsPlainFrame(a) && a->geometry().contains(b->geometry())) ||
                          (IsPlainFrame(b) && b->geometry().contains(a->geometry()));
      EXPECT_TRUE(framed) << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
    }
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
  EXPECT_EQ(dialog.size(), dialog.minimumSize());
}

TEST(Captions, FitWithTheApplicationsFont) {
  for (const auto& d : kDialogs) {
    SCOPED_TRACE(d.name);
    auto dialog = d.make();
    ExpectCaptionsFit(*dialog);
  }
}

TEST(Captions, FitWithAWideSubstituteAtTheDesignHeight) {
  if (DesignFontInstalled()) GTEST_SKIP() << "MS Sans Serif is installed: nothing is substituted";
  for (const auto& d : kDialogs) {
    SCOPED_TRACE(d.name);
    std::unique_ptr<QDialog> dialog;
    {
      ApplicationFont wide(WideFont());
      dialog = d.make();
    }
    EXPECT_EQ(dialog->font().letterSpacing(), 3) << "the substitute is the system's font";
    ExpectCaptionsFit(*dialog);
  }
}

// Widening keeps the rows and moves only what follows a widened caption in its row.
TEST(Captions, TheFilterDialogKeepsItsRows) {
  if (DesignFontInstalled()) GTEST_SKIP() << "MS Sans Serif is installed: nothing is substituted";
  std::unique_ptr<QDialog> dialog;
  {
    ApplicationFont wide(WideFont());
    dialog = std::make_unique<TFilterDlg>();
  }
  const auto* box = dialog->findChild<QWidget*>("FilterCusCheckBox");
  const auto* edit = dialog->findChild<QWidget*>("FilterCustomEdit");
  // QRect::right() is the last column inside, so the next free one is right() + 1: a box at 32
  // that is 28 wide ends at 59 and the edit starts at 60.
  EXPECT_EQ(edit->x(), box->geometry().right() + 1) << "the extension follows its box directly";
  EXPECT_EQ(edit->width(), 105);
  for (const char* name : {"FilterTD4CheckBox", "FilterTP4CheckBox", "FilterSV4CheckBox", "FilterSC4CheckBox",
                           "FilterCusCheckBox", "FilterAllCheckBox"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dialog->findChild<QWidget*>(name)->x(), 32);
  }
  const QRect bevel = dialog->findChild<QWidget*>("Bevel1")->geometry();
  EXPECT_EQ(bevel.topLeft(), QPoint(8, 8));
  EXPECT_EQ(bevel.height(), 161);
  // Strictly more than the declared 203, which shows that the wide font really forced the dialog
  // to grow.
  EXPECT_GT(dialog->width(), 203);
  EXPECT_EQ(dialog->height(), 214);
}

}  // namespace
