/*
 * Paints the bar from a cached pixmap while it is neither hovered nor pressed, and redraws that
 * pixmap only when its recorded looks change. The mouse handlers keep the pressed flag that
 * switches between cached and direct painting.
 */
#include "platform/qt/scrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

void TScrollBar::paintEvent(QPaintEvent* e) {
  // Hovered or pressed parts are drawn by the bar itself, which knows which they are.
  if (pressed_ || underMouse()) {
    picture_ = QPixmap();
    QScrollBar::paintEvent(e);
    return;
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  option.activeSubControls = QStyle::SC_None;
  // The handle's rectangle stands in for the value, so a scroll too small to move it reuses the
  // picture; the two comparisons catch the bar reaching or leaving an end.
  const TLooks looks{option.rect,
                     style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                     option.state,
                     value() > minimum(),
                     value() < maximum(),
                     palette().cacheKey(),
                     style(),
                     devicePixelRatioF()};
  if (picture_.isNull() || !(looks == shown_)) {
    picture_ = QPixmap(size() * looks.Ratio);
    picture_.setDevicePixelRatio(looks.Ratio);
    picture_.fill(Qt::transparent);
    QPainter painter(&picture_);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    shown_ = looks;
  }
  QPainter(this).drawPixmap(0, 0, picture_);
}

void TScrollBar::mousePressEvent(QMouseEvent* e) {
  pressed_ = true;
  QScrollBar::mousePressEvent(e);
}

void TScrollBar::mouseReleaseEvent(QMouseEvent* e) {
  pressed_ = false;
  QScrollBar::mouseReleaseEvent(e);
  // Requests a paint with the flag already cleared.
  update();
}
