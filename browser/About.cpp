/*
 * Fills the About box once, in the constructor: layout, font, palettes, picture and memo text;
 * showEvent then places it when it opens. Logo() needs no widget: it computes pixels as indices
 * into a colour table divided into one range per subject, painting the background first, then rail
 * and supports, then the car over them.
 */
#include "browser/About.h"

#include <QPixmap>
#include <QShowEvent>
#include <cmath>

#include "platform/qt/design.h"
#include "ui_About.h"

namespace {

// Palette ranges of the logo.
constexpr int kSky = 0, kSkyCount = 64;
// The ranges follow on without gaps, from 64 + 32 = 96 up to 224 + 32 = 256, and fill the table; a
// changed count moves the starts after it.
constexpr int kGround = 64, kGroundCount = 32;
constexpr int kSupport = 96, kSupportCount = 32;
constexpr int kTrack = 128, kTrackCount = 64;
constexpr int kCar = 192, kCarCount = 32;
constexpr int kSun = 224, kSunCount = 32;

// i = 0 gives a and i = count - 1 gives b, so count must be at least 2. The sky's red at i = 32 is
// 30 + 145 * 32 / 63 = 103.
QRgb Blend(QRgb a, QRgb b, int i, int count) {
  const auto mix = [&](int x, int y) { return x + (y - x) * i / (count - 1); };
  return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// The rail's height above the ground at column x: a lift hill, a second hill, a bump.
double TrackTop(int x) {
  const auto hill = [x](double centre, double width, double height) {
    const double d = (x - centre) / width;
    return height * std::exp(-d * d);
  };
  // The value is an image row counted from the top, so hills are subtracted: 33 without a hill,
  // about 6 on the first crest at x = 28, 18 on the second at x = 80.
  return 33.0 - hill(28, 14, 27) - hill(80, 13, 15) - hill(116, 8, 7);
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
  ui->setupUi(this);
  setWindowFlags(DialogWindowFlags);
  UseDesignFont(this, FormFont);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
  setPalette(palette);
  QPalette white = ui->Panel2->palette();
  white.setColor(QPalette::Window, Qt::white);
  ui->Panel2->setPalette(white);
  WidenToCaptions(this);
  ui->ProductName->adjustSize();
  ui->Version->adjustSize();
  ui->Image1->setPixmap(QPixmap::fromImage(Logo()));
  ui->OKButton->setFocus();

  connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);

  FormCreate();
}

// Defined here, where Ui::TAboutBox is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() {
  static const char* const pieces[] = {
      "This program allows the user to inspect files associated with ",
      "RollerCoaster Tycoon (1 and 2), such as the track save files (TD4 & TD6), and game save files (SV4 & SV6), ",
      "and scenario files (SC4 & SC6).",
      "Information about RollerCoaster Tycoon files is displayed below the directory window. ",
  };
  ui->Memo1->clear();
  ui->Memo1->setPlainText(QString());
  for (const char* piece : pieces) {
    QString text = ui->Memo1->toPlainText();
    text += QString::fromUtf8(piece);
    ui->Memo1->setPlainText(text);
  }
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, as when a minimised window is restored; the
  // box then keeps its place.
  if (event->spontaneous()) return;
  // Centred on the screen, not on the window that opens it.
  CenterOnScreen(this);
}

QImage TAboutBox::Logo() {
  constexpr int width = 130, height = 40, groundTop = 36;
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> colours(256);
  for (int i = 0; i < kSkyCount; ++i) colours[kSky + i] = Blend(qRgb(30, 60, 150), qRgb(175, 215, 250), i, kSkyCount);
  for (int i = 0; i < kGroundCount; ++i)
    colours[kGround + i] = Blend(qRgb(60, 150, 50), qRgb(20, 80, 20), i, kGroundCount);
  for (int i = 0; i < kSupportCount; ++i)
    colours[kSupport + i] = Blend(qRgb(200, 200, 205), qRgb(90, 90, 100), i, kSupportCount);
  for (int i = 0; i < kTrackCount; ++i) colours[kTrack + i] = Blend(qRgb(255, 90, 70), qRgb(120, 0, 0), i, kTrackCount);
  for (int i = 0; i < kCarCount; ++i) colours[kCar + i] = Blend(qRgb(255, 240, 90), qRgb(200, 120, 0), i, kCarCount);
  for (int i = 0; i < kSunCount; ++i) colours[kSun + i] = Blend(qRgb(255, 255, 235), qRgb(255, 200, 60), i, kSunCount);
  image.setColorTable(colours);

  for (int y = 0; y < height; ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      // Row 0 gives 0 and row 35 gives 63; from row 36 on the value would leave the sky's range,
      // but the ground index replaces it below.
      int index = kSky + y * (kSkyCount - 1) / (groundTop - 1);
      const int dx = x - 111, dy = y - 9;
      const int d2 = dx * dx + dy * dy;
      if (d2 <= 36) index = kSun + d2 * (kSunCount - 1) / 36;
      // Stripes 3 pixels wide and 4 shades apart, 8 shades further per row: y = 37, x = 3 gives 64
      // + 12 = 76.
      if (y >= groundTop) index = kGround + ((y - groundTop) * 8 + (x / 3 % 2) * 4) % kGroundCount;
      row[x] = static_cast<uchar>(index);
    }
  }
  for (int x = 0; x < width; ++x) {
    const int top = static_cast<int>(std::lround(TrackTop(x)));
    uchar* rail = image.scanLine(top);
    uchar* under = image.scanLine(top + 1);
    rail[x] = static_cast<uchar>(kTrack + x % 8);
    under[x] = static_cast<uchar>(kTrack + 32 + x % 8);
    if (x % 6 == 2) {
      // Starts below the rail's two rows and stops above the ground. The longest support, under
      // the first crest, reaches shade 29 * 31 / 36 = 24 of 32.
      for (int y = top + 2; y < groundTop; ++y)
        image.scanLine(y)[x] = static_cast<uchar>(kSupport + (y - top) * (kSupportCount - 1) / groundTop);
    }
  }
  // A car on the crest of the second hill.
  for (int x = 76; x <= 84; ++x) {
    const int top = static_cast<int>(std::lround(TrackTop(x)));
    // Three rows standing on the rail, at shades 0, 10 and 20 plus at most 2, so the index stays
    // within the car's 32.
    for (int y = top - 3; y < top; ++y) image.scanLine(y)[x] = static_cast<uchar>(kCar + (y - top + 3) * 10 + x % 3);
  }
  return image;
}
