/*
 * Hands the constructor script and the overridable ancestor_constructor to dispatch when the tab
 * control fires the page's create event.
 */
#include "runtime/ui/tab_page.h"

#include "runtime/ui/control_support.h"

namespace rt {

TabPage::TabPage(QWidget* parent, const std::string& name) : UserObject(parent, name) {}

void TabPage::fire_constructor() {
  dispatch(constructor, this, &TabPage::ancestor_constructor);
}

}  // namespace rt
