#include "tools/w_email2.h"

#include <memory>

#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_email2", [] { return std::make_unique<w_email2>(); });
  return true;
}();

}  // namespace

w_email2::w_email2() : w_email("w_email2") {}

void w_email2::open() {
  w_email::open();
  sle_1->set_text(rt::message().string_parm);
  sle_2->set_text("");
  sle_2->setFocus();
  if (sle_1->text().empty()) sle_1->setFocus();
}
