/*
 * Moves the border by resizing only the control before the bar; AlignControls then lays out the
 * parent again. Mouse moves and MoveBy both go through Drag, which finds the two neighbours and
 * limits the change. Moved is emitted once when a left-button drag ends and after every MoveBy,
 * not during the mouse moves.
 */
#include "platform/qt/splitter.h"

#include <QMouseEvent>
#include <algorithm>

TSplitter::TSplitter(QWidget* parent) : QWidget(parent) {}

void TSplitter::setAlign(int a) {
  align_ = a;
  setCursor(a == alTop ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

// The control this splitter resizes is the one aligned like it just before it; the
// other neighbour is the next aligned sibling (the filling one).
QWidget* TSplitter::Neighbour(bool before) const {
  const auto siblings = parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  const int me = static_cast<int>(siblings.indexOf(const_cast<TSplitter*>(this)));
  if (before) {
    for (int i = me - 1; i >= 0; --i)
      if (AlignOf(siblings[i]) == align_) return siblings[i];
  } else {
    for (int i = me + 1; i < siblings.size(); ++i)
      if (AlignOf(siblings[i]) != alNone) return siblings[i];
  }
  return nullptr;
}

bool TSplitter::Drag(int delta) {
  QWidget* a = Neighbour(true);
  QWidget* b = Neighbour(false);
  if (!a || !b || delta == 0) return false;
  const bool vertical = align_ == alTop;
  const int aSize = vertical ? a->height() : a->width();
  const int bSize = vertical ? b->height() : b->width();
  const int aMin = std::max(MinSize, vertical ? a->minimumHeight() : a->minimumWidth());
  const int bMin = std::max(MinSize, vertical ? b->minimumHeight() : b->minimumWidth());
  int next = aSize + delta;
  // The lower limit is applied last, so aMin wins when both cannot be met. With sizes 100 and 50,
  // bMin 30 and delta 40, next drops from 140 to 120.
  next = std::min(next, aSize + bSize - bMin);
  next = std::max(next, aMin);
  if (next == aSize) return false;
  if (vertical)
    a->resize(a->width(), next);
  else
    a->resize(next, a->height());
  AlignControls(parentWidget());
  return true;
}

void TSplitter::MoveBy(int delta) {
  Drag(delta);
  emit Moved();
}

void TSplitter::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  // Global coordinates, because the bar itself moves during the drag.
  pressAt_ = align_ == alTop ? e->globalPosition().toPoint().y() : e->globalPosition().toPoint().x();
}

void TSplitter::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const int at = align_ == alTop ? e->globalPosition().toPoint().y() : e->globalPosition().toPoint().x();
  const QWidget* a = Neighbour(true);
  const int before = a ? (align_ == alTop ? a->height() : a->width()) : 0;
  Drag(at - pressAt_);
  const int after = a ? (align_ == alTop ? a->height() : a->width()) : 0;
  // Advances only by what the control really changed. If the pointer went 60 but the limit allowed
  // 20, the other 40 must be taken back before the border follows again.
  pressAt_ += after - before;
}

void TSplitter::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  emit Moved();
}
