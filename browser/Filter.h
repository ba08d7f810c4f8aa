#pragma once
// The file-type filter dialog: check boxes for four of the first game's file types, a
// custom extension and all files. It saves the boxes when it is shown, puts them back
// on Cancel, and keeps the all-files box in step with the others.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
namespace Ui {
class TFilterDlg;
}

// The states saved when the dialog was last shown. One bit per box: 1 TD4, 2 TP4, 4 SV4,
// 8 SC4, 16 custom, 32 all files; a set bit means the box was checked.
extern std::uint16_t SavedFilterState;
// The custom extension's text at that moment.
extern QString SavedCustomExtension;

class TFilterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TFilterDlg(QWidget* parent = nullptr);
  ~TFilterDlg() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void CancelBtnClick();
  void OKBtnClick();
  void FilterAllCheckBoxClick();
  void FilterTD4CheckBoxClick();
  void FilterTP4CheckBoxClick();
  void FilterSV4CheckBoxClick();
  void FilterSC4CheckBoxClick();
  void FilterCusCheckBoxClick();
  // A box other than all files was clicked: unchecking it unchecks all files.
  void OtherBoxClick(const QCheckBox* box);
  // The boxes in the order of their bits.
  std::array<QCheckBox*, 6> Boxes() const;

  std::unique_ptr<Ui::TFilterDlg> ui;
};
