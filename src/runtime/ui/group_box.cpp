/*
 * Keeps the text in the group box's own title, converting between std::string and QString on each
 * call.
 */
#include "runtime/ui/group_box.h"

#include "runtime/ui/control_support.h"

namespace rt {

GroupBox::GroupBox(QWidget* parent, const std::string& name) : QGroupBox(parent) {
  name_control(this, name);
}

std::string GroupBox::text() const {
  return title().toStdString();
}

void GroupBox::set_text(const std::string& text) {
  setTitle(QString::fromStdString(text));
  set_accessible_text(this, text);
}

}  // namespace rt
