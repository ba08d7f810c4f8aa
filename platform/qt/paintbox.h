#pragma once
// A control that the window paints itself, aligned like the panels' other children.

#include <QWidget>
#include <functional>

#include "platform/qt/design.h"

class TPaintBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int align READ align WRITE setAlign)

 public:
  explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}
  int align() const { return align_; }
  void setAlign(int a) { align_ = a; }
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int align_ = alNone;
};
