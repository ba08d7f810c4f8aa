#include "platform/qt/design.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "platform/qt/splitter.h"

void UseDesignFont(QWidget* widget, const TDesignFont& design) {
  // A substitute at its own size would upset the design's spacing, so it takes the
  // design's height too.
  const QString family = QString::fromLatin1(design.Family);
  QFont font = QFontDatabase::families().contains(family, Qt::CaseInsensitive) ? QFont(family)
               : design.FixedPitch ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                   : widget->font();
  font.setPixelSize(design.Pixels);
  widget->setFont(font);
}

namespace {

// Most margin a frame or window keeps beside a control that grew.
constexpr int kGrowthMargin = 8;

QString CaptionOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

// Push buttons are measured without the style's smallest width: only the text counts.
int CaptionWidth(const QWidget* w) {
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    const QStyle* style = button->style();
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
           style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  }
  return w->sizeHint().width();
}

// Frames and plain widgets hold controls; other widgets' children are their own parts.
bool IsHolder(const QWidget* w) {
  return w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QWidget::staticMetaObject;
}

bool RowsOverlap(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

void WidenChildren(QWidget* parent) {
  struct Item {
    QWidget* w;
    QRect before;
  };
  std::vector<Item> items;
  for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow() && !c->isHidden()) items.push_back({c, c->geometry()});
  for (const Item& i : items) {
    if (!CaptionOf(i.w).isEmpty()) {
      const int need = CaptionWidth(i.w);
      if (i.w->width() < need) i.w->resize(need, i.w->height());
    } else if (IsHolder(i.w)) {
      WidenChildren(i.w);
    }
  }
  // What follows a grown control in its row moves right with its right edge, and a
  // frame drawn around it widens. Edges only move right, each pushed by a control that
  // lies left of it or inside it, so the rounds end.
  const auto grown = [](const Item& i) { return i.w->geometry().right() - i.before.right(); };
  for (bool changed = true; changed;) {
    changed = false;
    for (const Item& a : items) {
      const int shift = grown(a);
      if (shift <= 0) continue;
      for (const Item& b : items) {
        if (&a == &b) continue;
        if (b.before.left() > a.before.right() && RowsOverlap(a.before, b.before) &&
            b.w->x() < b.before.left() + shift) {
          b.w->move(b.before.left() + shift, b.w->y());
          changed = true;
        }
        if (IsHolder(b.w) && b.before.contains(a.before)) {
          const int right = a.w->geometry().right() + std::min(b.before.right() - a.before.right(), kGrowthMargin);
          if (b.w->geometry().right() < right) {
            b.w->resize(right - b.w->x() + 1, b.w->height());
            changed = true;
          }
        }
      }
    }
  }
  int width = parent->width();
  for (const Item& i : items) {
    const int margin = std::clamp(parent->width() - 1 - i.before.right(), 0, kGrowthMargin);
    if (grown(i) > 0) width = std::max(width, i.w->geometry().right() + 1 + margin);
  }
  if (width == parent->width()) return;
  const bool fixed = parent->minimumWidth() == parent->maximumWidth();
  parent->setMaximumWidth(std::max(parent->maximumWidth(), width));
  if (fixed) parent->setMinimumWidth(width);
  parent->resize(width, parent->height());
}

}  // namespace

void WidenToCaptions(QWidget* window) { WidenChildren(window); }

void CenterOnScreen(QWidget* window) {
  if (const QScreen* s = window->screen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
  }
}

TAlign AlignOf(const QWidget* w) {
  const QVariant v = w->property("align");
  return v.isValid() ? static_cast<TAlign>(v.toInt()) : alNone;
}

namespace {
int MinHeightOf(const QWidget* w) { return w->minimumHeight(); }
int MinWidthOf(const QWidget* w) { return w->minimumWidth(); }

// Takes up to `excess` pixels from the controls, last first, none below its minimum;
// splitters keep their thickness.
void ShrinkLastFirst(const QList<QWidget*>& controls, int excess, bool heights) {
  for (auto it = controls.rbegin(); it != controls.rend() && excess > 0; ++it) {
    QWidget* c = *it;
    if (qobject_cast<TSplitter*>(c)) continue;
    const int size = heights ? c->height() : c->width();
    const int room = std::max(size - (heights ? MinHeightOf(c) : MinWidthOf(c)), 0);
    const int take = std::min(room, excess);
    if (take == 0) continue;
    if (heights)
      c->resize(c->width(), size - take);
    else
      c->resize(size - take, c->height());
    excess -= take;
  }
}
}  // namespace

void AlignControls(QWidget* parent) {
  QRect r = parent->contentsRect();
  const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  QList<QWidget*> tops, lefts, fills;
  for (QWidget* c : children) {
    if (c->isHidden()) continue;
    const TAlign a = AlignOf(c);
    if (a == alTop) tops.append(c);
    if (a == alLeft) lefts.append(c);
    if (a == alClient) fills.append(c);
  }
  // Where the parent is too small, the filling control gives up space first, down to its
  // minimum; then the aligned ones, last first, so that all stay inside the parent.
  int belowTops = 0, besideLefts = 0;
  for (QWidget* c : lefts) belowTops = std::max(belowTops, MinHeightOf(c));
  for (QWidget* c : fills) {
    belowTops = std::max(belowTops, MinHeightOf(c));
    besideLefts = std::max(besideLefts, MinWidthOf(c));
  }
  int used = 0;
  for (QWidget* c : tops) used += std::max(c->height(), MinHeightOf(c));
  ShrinkLastFirst(tops, used + belowTops - r.height(), true);
  used = 0;
  for (QWidget* c : lefts) used += std::max(c->width(), MinWidthOf(c));
  ShrinkLastFirst(lefts, used + besideLefts - r.width(), false);

  for (QWidget* c : tops) {
    const int h = std::max(c->height(), MinHeightOf(c));
    c->setGeometry(r.left(), r.top(), r.width(), h);
    r.setTop(r.top() + h);
  }
  for (QWidget* c : lefts) {
    const int w = std::max(c->width(), MinWidthOf(c));
    c->setGeometry(r.left(), r.top(), w, std::max(r.height(), 0));
    r.setLeft(r.left() + w);
  }
  for (QWidget* c : fills)
    c->setGeometry(r.left(), r.top(), std::max(r.width(), MinWidthOf(c)), std::max(r.height(), MinHeightOf(c)));
}
