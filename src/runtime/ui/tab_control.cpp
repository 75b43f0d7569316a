#include "runtime/ui/tab_control.h"

#include "runtime/ui/control_support.h"

namespace rt {

TabControl::TabControl(QWidget* parent, const std::string& name) : QTabWidget(parent) {
  name_control(this, name);
}

QWidget* TabControl::add_page(const std::string& name, const std::string& text) {
  auto* page = new QWidget(this);
  name_control(page, name);
  set_accessible_text(page, text);
  addTab(page, QString::fromStdString(text));
  return page;
}

QWidget* TabControl::page(const std::string& name) const {
  for (int i = 0; i < count(); ++i)
    if (widget(i)->objectName().toStdString() == name) return widget(i);
  return nullptr;
}

}  // namespace rt
