#include "runtime/ui/application.h"

namespace rt {

void Application::set_toolbar_text(bool on) {
  toolbar_text = on;
  emit toolbar_text_changed(on);
}

Application& application() {
  static Application* app = new Application;  // lives as long as the program
  return *app;
}

}  // namespace rt
