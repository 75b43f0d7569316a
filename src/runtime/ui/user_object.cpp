/*
 * Passes the parent to QWidget and the name to name_control, and adds no behaviour of its own.
 */
#include "runtime/ui/user_object.h"

#include "runtime/ui/control_support.h"

namespace rt {

UserObject::UserObject(QWidget* parent, const std::string& name) : QWidget(parent) {
  name_control(this, name);
}

}  // namespace rt
