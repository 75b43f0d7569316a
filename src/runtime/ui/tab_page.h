#pragma once

#include <functional>
#include <string>

#include "runtime/ui/user_object.h"

namespace rt {

// A page of a tab control: a user object that holds its own controls and events. In a form it
// is a promoted page of the tab control; its caption is the tab's text.
class TabPage : public UserObject {
  Q_OBJECT

 public:
  explicit TabPage(QWidget* parent = nullptr, const std::string& name = {});

  // The page's create event: runs once its controls exist (TabControl::construct_pages).
  std::function<void()> constructor;
  // The page became the selected one, or stopped being it.
  std::function<void()> selected;
  std::function<void()> unselected;

  virtual void ancestor_constructor() {}
  void fire_constructor();
};

}  // namespace rt
