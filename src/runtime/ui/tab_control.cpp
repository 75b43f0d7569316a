/*
 * Turns Qt's 0-based currentChanged signal into 1-based page events that a script can refuse.
 * Pages are added first; construct_pages then fires their constructors and arms the events. From
 * there on on_current_changed compares each switch with previous_, the last accepted page, where 0
 * stands for no page.
 */
#include "runtime/ui/tab_control.h"

#include <QTabBar>

#include "runtime/ui/control_support.h"
#include "runtime/ui/tab_page.h"

namespace rt {

TabControl::TabControl(QWidget* parent, const std::string& name) : QTabWidget(parent) {
  name_control(this, name);
  connect(this, &QTabWidget::currentChanged, this, &TabControl::on_current_changed);
}

TabPage* TabControl::tab_page(int index1) const {
  return qobject_cast<TabPage*>(widget(index1 - 1));
}

void TabControl::construct_pages() {
  for (int i = 1; i <= count(); ++i)
    if (TabPage* p = tab_page(i)) p->fire_constructor();
  previous_ = currentIndex() + 1;
  constructed_ = true;
}

bool TabControl::focus_on_button_down() const {
  return tabBar()->focusPolicy() & Qt::ClickFocus;
}

void TabControl::set_focus_on_button_down(bool on) {
  // StrongFocus contains the ClickFocus bit that the getter tests, TabFocus does not; the keyboard
  // reaches the tab bar either way.
  tabBar()->setFocusPolicy(on ? Qt::StrongFocus : Qt::TabFocus);
}

void TabControl::on_current_changed(int index0) {
  if (reverting_) return;
  const int now = index0 + 1;
  // Pages being added by the form select themselves: no events before the pages exist.
  if (!constructed_) {
    previous_ = now;
    return;
  }
  const int old = previous_;
  if (old == now) return;
  // Qt has already switched when this runs, so a refusal must switch back: going from page 2 to 3,
  // a result of 1 calls setCurrentIndex(1). reverting_ keeps the signal of that switch from
  // raising events again.
  if (selectionchanging && old > 0 && selectionchanging(old, now) == 1) {
    reverting_ = true;
    setCurrentIndex(old - 1);
    reverting_ = false;
    return;
  }
  previous_ = now;
  if (TabPage* p = old > 0 ? tab_page(old) : nullptr; p && p->unselected) p->unselected();
  if (TabPage* p = tab_page(now); p && p->selected) p->selected();
  if (selectionchanged) selectionchanged(old, now);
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
