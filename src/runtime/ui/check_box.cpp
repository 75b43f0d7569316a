/*
 * Connects Qt's click signal and mouse moves to the check box's handlers, with dispatch choosing
 * between script and ancestor method.
 */
#include "runtime/ui/check_box.h"

#include <QMouseEvent>

#include "runtime/ui/control_support.h"

namespace rt {

CheckBox::CheckBox(QWidget* parent, const std::string& name) : QCheckBox(parent) {
  name_control(this, name);
  // Without tracking, Qt reports moves only while a mouse button is held.
  setMouseTracking(true);
  connect(this, &QAbstractButton::clicked, this, [this] { fire_clicked(); });
}

std::string CheckBox::text() const {
  return QCheckBox::text().toStdString();
}

void CheckBox::set_text(const std::string& text) {
  set_caption(this, text);
}

void CheckBox::fire_clicked() {
  dispatch(clicked, this, &CheckBox::ancestor_clicked);
}

void CheckBox::mouseMoveEvent(QMouseEvent* e) {
  QCheckBox::mouseMoveEvent(e);
  dispatch_mousemove(e, mousemove, this, &CheckBox::ancestor_mousemove);
}

}  // namespace rt
