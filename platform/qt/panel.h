#pragma once
// A panel that places its aligned children whenever it is resized (design.h).

#include <QFrame>
#include <functional>

#include "platform/qt/design.h"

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
