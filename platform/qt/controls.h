#pragma once
// Panels, splitters and a paint box that lay themselves out the way the window's
// design expects: a control aligned to the top or the left keeps its height or
// width, the filling control takes what is left, and splitters drag the border.
// Where the parent is too small the filling control gives way first, then the aligned
// ones, last first, none below its minimum.

#include <QFrame>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <functional>

// The design's font, `pixels` high, where it is installed. Elsewhere a fixed-pitch
// design font becomes the system's fixed font and any other the widget's default, both
// `pixels` high.
void UseDesignFont(QWidget* widget, const QString& family, int pixels, bool fixedPitch = false);

// Widens every label, check box and button of the window, within its frames, whose
// text needs more room than it has (a substituted font), moving what follows it in its
// row and widening the frames around it and the window with it.
void WidenToCaptions(QWidget* window);

// Moves a window to the middle of its screen.
void CenterOnScreen(QWidget* window);

enum TAlign { alNone = 0, alTop = 1, alLeft = 3, alClient = 5 };

// Places the aligned children of `parent` in their creation order: top, then left,
// then the filling one, shrinking them as above where the room runs short.
void AlignControls(QWidget* parent);
TAlign AlignOf(const QWidget* w);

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

class TPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(int align READ align WRITE setAlign)
  Q_PROPERTY(bool loweredBevel READ loweredBevel WRITE setLoweredBevel)

 public:
  explicit TPanel(QWidget* parent = nullptr);
  int align() const { return align_; }
  void setAlign(int a) { align_ = a; }
  bool loweredBevel() const { return lowered_; }
  void setLoweredBevel(bool on);
  // Runs after the children have been placed for a new size.
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  int align_ = alNone;
  bool lowered_ = false;
};

class TSplitter : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int align READ align WRITE setAlign)

 public:
  explicit TSplitter(QWidget* parent = nullptr);
  int align() const { return align_; }
  void setAlign(int a);
  // Smallest size either neighbour keeps while dragging.
  int MinSize = 30;
  // Moves the border by `delta` pixels as a drag would, then reports the move.
  void MoveBy(int delta);

 signals:
  void Moved();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QWidget* Neighbour(bool before) const;
  bool Drag(int delta);

  int align_ = alNone;
  int pressAt_ = 0;
  bool dragging_ = false;
};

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
