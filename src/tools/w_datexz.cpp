#include "tools/w_datexz.h"

#include <memory>

#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_datexz", [] { return std::make_unique<w_datexz>(); });
  return true;
}();

}  // namespace

w_datexz::w_datexz() : rt::Window("w_datexz", rt::WindowKind::Response) {}

void w_datexz::create() {
  setupUi(client());
  set_title("时间选择");
}
