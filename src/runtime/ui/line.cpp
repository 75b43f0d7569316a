/*
 * Draws a bar of one colour through the middle of the widget, along its longer side; setters only
 * store the value and schedule a repaint.
 */
#include "runtime/ui/line.h"

#include <QPainter>

#include "runtime/ui/control_support.h"

namespace rt {

Line::Line(QWidget* parent, const std::string& name) : QFrame(parent) {
  name_control(this, name);
  setFrameShape(QFrame::NoFrame);
}

void Line::set_color(const QColor& c) {
  color_ = c;
  update();
}

void Line::set_thickness(int pixels) {
  thickness_ = pixels > 0 ? pixels : 1;
  update();
}

void Line::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A square counts as horizontal. With height 20 and thickness 5 the bar starts at row 7.
  if (width() >= height())
    p.fillRect(0, (height() - thickness_) / 2, width(), thickness_, color_);
  else
    p.fillRect((width() - thickness_) / 2, 0, thickness_, height(), color_);
}

}  // namespace rt
