/*
 * Hands painting to OnPaint, clipped to the widget; without a callback nothing is drawn.
 */
#include "platform/qt/paintbox.h"

#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect());
  if (OnPaint) OnPaint(p);
}
