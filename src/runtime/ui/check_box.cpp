#include "runtime/ui/check_box.h"

#include <QMouseEvent>

#include "runtime/ui/control_support.h"
#include "runtime/ui/layout_units.h"

namespace rt {

CheckBox::CheckBox(QWidget* parent, const std::string& name) : QCheckBox(parent) {
  name_control(this, name);
  setMouseTracking(true);
  connect(this, &QAbstractButton::clicked, this, [this] { fire_clicked(); });
}

std::string CheckBox::text() const {
  return QCheckBox::text().toStdString();
}

void CheckBox::set_text(const std::string& text) {
  setText(QString::fromStdString(text));
  set_accessible_text(this, text);
}

void CheckBox::fire_clicked() {
  if (clicked)
    clicked();
  else
    ancestor_clicked();
}

void CheckBox::mouseMoveEvent(QMouseEvent* e) {
  QCheckBox::mouseMoveEvent(e);
  QPoint p = e->position().toPoint();
  int f = mouse_flags(e), x = pixels_to_units_x(p.x()), y = pixels_to_units_y(p.y());
  if (mousemove)
    mousemove(f, x, y);
  else
    ancestor_mousemove(f, x, y);
}

}  // namespace rt
