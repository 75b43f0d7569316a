#include "runtime/ui/command_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "runtime/ui/control_support.h"

namespace rt {

CommandButton::CommandButton(QWidget* parent, const std::string& name) : QPushButton(parent) {
  name_control(this, name);
  // Enter elsewhere in the window presses its default button; a focused button must not
  // become default.
  setAutoDefault(false);
  setMouseTracking(true);
  connect(this, &QAbstractButton::clicked, this, [this] { fire_clicked(); });
}

std::string CommandButton::text() const {
  return QPushButton::text().toStdString();
}

void CommandButton::set_text(const std::string& text) {
  set_caption(this, text);
}

void CommandButton::fire_clicked() {
  dispatch(clicked, this, &CommandButton::ancestor_clicked);
}

void CommandButton::fire_ue_keydown(int key, int flags) {
  dispatch(ue_keydown, this, &CommandButton::ancestor_ue_keydown, key, flags);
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
      // Enter presses the focused button itself, as Space does.
      if (!(e->modifiers() & ~Qt::KeypadModifier) && isEnabled()) {
        e->accept();
        click();
        return;
      }
      e->ignore();
      return;
    case Qt::Key_Escape:
      // The window presses its cancel button.
      e->ignore();
      return;
    default:
      QPushButton::keyPressEvent(e);
  }
}

void CommandButton::mouseMoveEvent(QMouseEvent* e) {
  QPushButton::mouseMoveEvent(e);
  dispatch_mousemove(e, mousemove, this, &CommandButton::ancestor_mousemove);
}

}  // namespace rt
