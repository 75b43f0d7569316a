#include "runtime/ui/radio_button.h"

#include "runtime/ui/control_support.h"

namespace rt {

RadioButton::RadioButton(QWidget* parent, const std::string& name) : QRadioButton(parent) {
  name_control(this, name);
  setAutoExclusive(false);
  connect(this, &QAbstractButton::clicked, this, [this] { fire_clicked(); });
}

std::string RadioButton::text() const {
  return QRadioButton::text().toStdString();
}

void RadioButton::set_text(const std::string& text) {
  setText(QString::fromStdString(text));
  set_accessible_text(this, text);
}

void RadioButton::fire_clicked() {
  if (clicked)
    clicked();
  else
    ancestor_clicked();
}

}  // namespace rt
