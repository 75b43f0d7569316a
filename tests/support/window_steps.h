#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ui/services.h"
#include "support/modal_driver.h"

class QWidget;
namespace rt {
class Window;
}

namespace testing_support {

using ModalSteps = std::vector<std::pair<std::string, ModalDriver::Step>>;

// The runtime window of a modal widget once it is active and its posted work (the select-all
// of the focused field) is done: what a person sees when they start typing.
rt::Window& active_window(QWidget* modal);

// Opens the window class `name` and runs step in it once it is active, then each of `more` in
// the modal window of its name that follows. Afterwards every step has run and the window is
// closed (the steps close it).
void run_window_steps(const std::string& name, const std::function<void(rt::Window&)>& step,
                      ModalSteps more = {});

template <class W>
void run_window(const std::string& name, const std::function<void(W&)>& step,
                ModalSteps more = {}) {
  run_window_steps(
      name, [&](rt::Window& w) { step(static_cast<W&>(w)); }, std::move(more));
}

// The last message box asked for has the title, the text of the message code and the icon.
void expect_message(const char* title, const char* code, rt::Icon icon);

}  // namespace testing_support

using testing_support::expect_message;
using testing_support::run_window;
