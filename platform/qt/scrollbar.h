#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

// A scroll bar that keeps its last picture while the mouse leaves it alone: a text area
// that grows repaints its bars at every turn of the event loop, and drawing a bar costs
// more than the line that moved its handle by less than a pixel.
class TScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // Everything the picture depends on while no part of the bar is hovered or pressed.
  struct TLooks {
    QRect Rect, Handle;
    QStyle::State State;
    bool Back = false, Forward = false;  // whether it can still scroll either way
    qint64 Palette = 0;
    const QStyle* Style = nullptr;
    qreal Ratio = 0;
    bool operator==(const TLooks& o) const {
      return Rect == o.Rect && Handle == o.Handle && State == o.State && Back == o.Back && Forward == o.Forward &&
             Palette == o.Palette && Style == o.Style && Ratio == o.Ratio;
    }
  };

  bool pressed_ = false;
  TLooks shown_;
  QPixmap picture_;
};
