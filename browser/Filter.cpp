#include "browser/Filter.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "platform/qt/design.h"
#include "ui_Filter.h"

std::uint16_t SavedFilterState = 0;
QString SavedCustomExtension;

TFilterDlg::TFilterDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFilterDlg>()) {
  ui->setupUi(this);
  setWindowFlags(DialogWindowFlags);
  UseDesignFont(this, FormFont);
  UseDesignFont(ui->FilterCustomEdit, FormFont);
  QPalette black = ui->FilterCustomEdit->palette();
  black.setColor(QPalette::Active, QPalette::Text, Qt::black);
  black.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
  ui->FilterCustomEdit->setPalette(black);
  WidenToCaptions(this);

  // Each button's handler runs first, then its result closes the dialog.
  connect(ui->OKBtn, &QPushButton::clicked, this, &TFilterDlg::OKBtnClick);
  connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->CancelBtn, &QPushButton::clicked, this, &TFilterDlg::CancelBtnClick);
  connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // toggled comes with every change of state, by the user or by code, as the handlers
  // rely on; setting a box to the state it has sends nothing.
  connect(ui->FilterTD4CheckBox, &QCheckBox::toggled, this, &TFilterDlg::FilterTD4CheckBoxClick);
  connect(ui->FilterTP4CheckBox, &QCheckBox::toggled, this, &TFilterDlg::FilterTP4CheckBoxClick);
  connect(ui->FilterSV4CheckBox, &QCheckBox::toggled, this, &TFilterDlg::FilterSV4CheckBoxClick);
  connect(ui->FilterSC4CheckBox, &QCheckBox::toggled, this, &TFilterDlg::FilterSC4CheckBoxClick);
  connect(ui->FilterCusCheckBox, &QCheckBox::toggled, this, &TFilterDlg::FilterCusCheckBoxClick);
  connect(ui->FilterAllCheckBox, &QCheckBox::toggled, this, &TFilterDlg::FilterAllCheckBoxClick);
}

TFilterDlg::~TFilterDlg() = default;

std::array<QCheckBox*, 6> TFilterDlg::Boxes() const {
  return {ui->FilterTD4CheckBox, ui->FilterTP4CheckBox, ui->FilterSV4CheckBox,
          ui->FilterSC4CheckBox, ui->FilterCusCheckBox, ui->FilterAllCheckBox};
}

void TFilterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window system's own show events (restoring a minimised window) are no showing.
  if (event->spontaneous()) return;
  CenterOnScreen(this);
  FormShow();
}

void TFilterDlg::keyPressEvent(QKeyEvent* event) {
  // Esc presses the Cancel button, so that its handler restores the boxes; the title
  // bar's close button only closes.
  if (event->matches(QKeySequence::Cancel)) {
    ui->CancelBtn->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFilterDlg::FormShow() {
  SavedFilterState = 0;
  const auto boxes = Boxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i]->isChecked()) SavedFilterState = static_cast<std::uint16_t>(SavedFilterState | (1u << i));
  }
  SavedCustomExtension = ui->FilterCustomEdit->text();
}

void TFilterDlg::CancelBtnClick() {
  const auto boxes = Boxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked((SavedFilterState & (1u << i)) != 0);
  ui->FilterCustomEdit->setText(SavedCustomExtension);
}

void TFilterDlg::OKBtnClick() {
  // The states stay as the user left them.
}

void TFilterDlg::FilterAllCheckBoxClick() {
  if (!ui->FilterAllCheckBox->isChecked()) return;
  for (QCheckBox* box : Boxes()) box->setChecked(true);
}

void TFilterDlg::OtherBoxClick(const QCheckBox* box) {
  if (!box->isChecked()) ui->FilterAllCheckBox->setChecked(false);
}

void TFilterDlg::FilterTD4CheckBoxClick() { OtherBoxClick(ui->FilterTD4CheckBox); }
void TFilterDlg::FilterTP4CheckBoxClick() { OtherBoxClick(ui->FilterTP4CheckBox); }
void TFilterDlg::FilterSV4CheckBoxClick() { OtherBoxClick(ui->FilterSV4CheckBox); }
void TFilterDlg::FilterSC4CheckBoxClick() { OtherBoxClick(ui->FilterSC4CheckBox); }
void TFilterDlg::FilterCusCheckBoxClick() { OtherBoxClick(ui->FilterCusCheckBox); }
