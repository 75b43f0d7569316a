#include "runtime/ui/command_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "runtime/ui/control_support.h"
#include "runtime/ui/layout_units.h"

namespace rt {

CommandButton::CommandButton(QWidget* parent, const std::string& name) : QPushButton(parent) {
  name_control(this, name);
  // Only the window's default button answers Enter; a focused button must not become default.
  setAutoDefault(false);
  setMouseTracking(true);
  connect(this, &QAbstractButton::clicked, this, [this] { fire_clicked(); });
}

std::string CommandButton::text() const {
  return QPushButton::text().toStdString();
}

void CommandButton::set_text(const std::string& text) {
  setText(QString::fromStdString(text));
  set_accessible_text(this, text);
}

void CommandButton::fire_clicked() {
  if (clicked)
    clicked();
  else
    ancestor_clicked();
}

void CommandButton::fire_ue_keydown(int key, int flags) {
  if (ue_keydown)
    ue_keydown(key, flags);
  else
    ancestor_ue_keydown(key, flags);
}

void CommandButton::keyPressEvent(QKeyEvent* e) {
  int vk = virtual_key(e->key());
  if (vk != 0) fire_ue_keydown(vk, key_flags(e->modifiers()));
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      // The key belongs to the button; no focus moves between buttons.
      e->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // The window presses its default or cancel button.
      e->ignore();
      return;
    default:
      QPushButton::keyPressEvent(e);
  }
}

void CommandButton::mouseMoveEvent(QMouseEvent* e) {
  QPushButton::mouseMoveEvent(e);
  QPoint p = e->position().toPoint();
  int f = mouse_flags(e), x = pixels_to_units_x(p.x()), y = pixels_to_units_y(p.y());
  if (mousemove)
    mousemove(f, x, y);
  else
    ancestor_mousemove(f, x, y);
}

}  // namespace rt
