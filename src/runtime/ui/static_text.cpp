#include "runtime/ui/static_text.h"

#include <QMouseEvent>

#include "runtime/ui/control_support.h"
#include "runtime/ui/layout_units.h"

namespace rt {

StaticText::StaticText(QWidget* parent, const std::string& name) : QLabel(parent) {
  name_control(this, name);
  setMouseTracking(true);
}

std::string StaticText::text() const {
  return QLabel::text().toStdString();
}

void StaticText::set_text(const std::string& text) {
  setText(QString::fromStdString(text));
  if (!accessible_set_) set_accessible_text(this, text);
}

void StaticText::set_accessible(const std::string& text) {
  accessible_set_ = true;
  set_accessible_text(this, text);
}

void StaticText::set_link_style(bool on) {
  link_ = on;
  QFont f = font();
  f.setUnderline(on);
  setFont(f);
  if (on) {
    set_text_color(this, QColor(0, 0, 255));
    setCursor(Qt::PointingHandCursor);
  } else {
    setPalette(QPalette());
    unsetCursor();
  }
}

void StaticText::fire_clicked() {
  if (clicked)
    clicked();
  else
    ancestor_clicked();
}

void StaticText::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) fire_clicked();
}

void StaticText::mouseMoveEvent(QMouseEvent* e) {
  QLabel::mouseMoveEvent(e);
  QPoint p = e->position().toPoint();
  int f = mouse_flags(e), x = pixels_to_units_x(p.x()), y = pixels_to_units_y(p.y());
  if (mousemove)
    mousemove(f, x, y);
  else
    ancestor_mousemove(f, x, y);
}

}  // namespace rt
