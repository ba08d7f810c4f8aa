#pragma once
// A bar between two aligned controls that drags the border between them.

#include <QWidget>

#include "platform/qt/design.h"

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
