/*
 * Lays out a parent's children by their "align" property and provides the widgets that take part.
 * A panel places its children again on each resize; a splitter resizes the sibling before it and
 * has AlignControls give the rest to the others. The order of the siblings therefore decides both
 * the layout and what a splitter drags. The scroll bar stands apart and reuses a cached picture of
 * itself.
 */
#include "platform/qt/controls.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleOptionSlider>
#include <QPainter>
#include <QVariant>
#include <algorithm>

void UseDesignFont(QWidget* widget, const QString& family, int pixels, bool fixedPitch) {
  if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
    QFont font(family);
    font.setPixelSize(pixels);
    widget->setFont(font);
  } else if (fixedPitch) {
    widget->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  }
}

void CenterOnScreen(QWidget* window) {
  if (const QScreen* s = window->screen()) {
    // The frame includes title bar and borders, and move() places a window by its frame's corner,
    // so the two agree.
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
  }
}

TAlign AlignOf(const QWidget* w) {
  const QVariant v = w->property("align");
  // A widget without the property yields an invalid QVariant and so stays out of the layout.
  return v.isValid() ? static_cast<TAlign>(v.toInt()) : alNone;
}

namespace {
int MinHeightOf(const QWidget* w) { return w->minimumHeight(); }
int MinWidthOf(const QWidget* w) { return w->minimumWidth(); }
}  // namespace

// Each placed control cuts its strip off r, and the next gets what remains. In a 400x300 area, a
// top control 40 high and a left one 100 wide leave the filling control 300x260 at (100, 40).
// Hidden children take no room.
void AlignControls(QWidget* parent) {
  QRect r = parent->contentsRect();
  const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* c : children) {
    if (AlignOf(c) != alTop || c->isHidden()) continue;
    const int h = std::max(c->height(), MinHeightOf(c));
    c->setGeometry(r.left(), r.top(), r.width(), h);
    r.setTop(r.top() + h);
  }
  for (QWidget* c : children) {
    if (AlignOf(c) != alLeft || c->isHidden()) continue;
    const int w = std::max(c->width(), MinWidthOf(c));
    c->setGeometry(r.left(), r.top(), w, std::max(r.height(), 0));
    r.setLeft(r.left() + w);
  }
  for (QWidget* c : children) {
    if (AlignOf(c) != alClient || c->isHidden()) continue;
    c->setGeometry(r.left(), r.top(), std::max(r.width(), MinWidthOf(c)), std::max(r.height(), MinHeightOf(c)));
  }
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::setLoweredBevel(bool on) {
  lowered_ = on;
  // The bevel narrows contentsRect by its line width, which keeps the children placed by
  // AlignControls off it.
  setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
  setLineWidth(1);
}

void TPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  AlignControls(this);
  if (OnResize) OnResize();
}

TSplitter::TSplitter(QWidget* parent) : QWidget(parent) {}

void TSplitter::setAlign(int a) {
  align_ = a;
  setCursor(a == alTop ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

// The control this splitter resizes is the one aligned like it just before it; the
// other neighbour is the next aligned sibling (the filling one).
QWidget* TSplitter::Neighbour(bool before) const {
  const auto siblings = parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Neighbours are found by position in the parent's child list, which raise() and lower() also
  // change.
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

// Resizes only the control before the border; AlignControls then moves the splitter and refits the
// other side. With sizes 200 and 100, both minimums 30 and delta 90, the wanted 290 is cut to 300
// - 30 = 270. Returns false if the border stays put.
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
  next = std::min(next, aSize + bSize - bMin);
  // Applied last, so the first control's minimum wins when the two sizes cannot satisfy both.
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
  // Global coordinates, because the splitter itself moves during the drag and local ones would
  // shift with it.
  pressAt_ = align_ == alTop ? e->globalPosition().toPoint().y() : e->globalPosition().toPoint().x();
}

void TSplitter::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const int at = align_ == alTop ? e->globalPosition().toPoint().y() : e->globalPosition().toPoint().x();
  const QWidget* a = Neighbour(true);
  const int before = a ? (align_ == alTop ? a->height() : a->width()) : 0;
  Drag(at - pressAt_);
  const int after = a ? (align_ == alTop ? a->height() : a->width()) : 0;
  // Advances only by what the border really moved. Pressed at 500 and dragged to 590 with room for
  // 70, it becomes 570, so the border stays at its limit until the pointer comes back past 570.
  pressAt_ += after - before;
}

void TSplitter::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  emit Moved();
}

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect());
  if (OnPaint) OnPaint(p);
}

void TScrollBar::paintEvent(QPaintEvent* e) {
  // Hovered or pressed parts are drawn by the bar itself, which knows which they are.
  if (pressed_ || underMouse()) {
    // Dropping the picture forces a fresh one at the next paint without hover or press.
    picture_ = QPixmap();
    QScrollBar::paintEvent(e);
    return;
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  option.activeSubControls = QStyle::SC_None;
  const TLooks looks{option.rect,
                     style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                     option.state,
                     value() > minimum(),
                     value() < maximum(),
                     palette().cacheKey(),
                     style(),
                     devicePixelRatioF()};
  if (picture_.isNull() || !(looks == shown_)) {
    // The pixmap is sized in device pixels, 34x400 for a 17x200 bar at ratio 2, while the ratio
    // set on it lets the style draw in widget coordinates.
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
  // Set before the base handler, so that a repaint it triggers already shows the pressed part.
  pressed_ = true;
  QScrollBar::mousePressEvent(e);
}

void TScrollBar::mouseReleaseEvent(QMouseEvent* e) {
  pressed_ = false;
  QScrollBar::mouseReleaseEvent(e);
  update();
}
