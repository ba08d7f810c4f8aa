#pragma once
// The About box: the program's name, its version and a few sentences on what it is for.
// Created once at start-up; Help > About shows it modally with exec().

#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // The picture of Image1: 130 x 40 pixels, 256-colour palette.
  static QImage Logo();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Writes the memo's text; runs once, from the constructor.
  void FormCreate();

  std::unique_ptr<Ui::TAboutBox> ui;
};
