/*
 * Realigns the children on each resize before OnResize runs, so the callback sees their final
 * places.
 */
#include "platform/qt/panel.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::setLoweredBevel(bool on) {
  lowered_ = on;
  setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
  setLineWidth(1);
}

void TPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  AlignControls(this);
  if (OnResize) OnResize();
}
