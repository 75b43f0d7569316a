#include "runtime/ui/picture.h"

#include <QMouseEvent>
#include <QPixmap>

#include "runtime/ui/control_support.h"
#include "runtime/ui/layout_units.h"

namespace rt {

Picture::Picture(QWidget* parent, const std::string& name) : QLabel(parent) {
  name_control(this, name);
  setScaledContents(true);
  setMouseTracking(true);
}

bool Picture::set_picture_name(const std::string& file) {
  file_ = file;
  QPixmap pm;
  if (file.empty() || !pm.load(QString::fromStdString(file))) {
    clear();
    return false;
  }
  setPixmap(pm);
  return true;
}

void Picture::set_original_size(bool on) {
  setScaledContents(!on);
  if (on && !pixmap().isNull()) resize(pixmap().size());
}

void Picture::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void Picture::fire_clicked() {
  if (clicked)
    clicked();
  else
    ancestor_clicked();
}

void Picture::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) fire_clicked();
}

void Picture::mouseMoveEvent(QMouseEvent* e) {
  QLabel::mouseMoveEvent(e);
  QPoint p = e->position().toPoint();
  int f = mouse_flags(e), x = pixels_to_units_x(p.x()), y = pixels_to_units_y(p.y());
  if (mousemove)
    mousemove(f, x, y);
  else
    ancestor_mousemove(f, x, y);
}

}  // namespace rt
