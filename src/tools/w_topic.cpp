#include "tools/w_topic.h"

#include <memory>

#include "common/globals.h"
#include "outside/d_topic.h"
#include "outside/f_centerwin.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_topic", [] { return std::make_unique<w_topic>(); });
  return true;
}();

}  // namespace

w_topic::w_topic() : rt::Window("w_topic", rt::WindowKind::Response) {}

void w_topic::create() {
  setupUi(client());
  set_title("每日一贴");
  dw_1->set_dataobject(kTopicDataObject);
  dw_1->set_read_only(true);
  wire();
}

void w_topic::wire() {
  dw_1->dberror = [this](long, const std::string&, const std::string&, long) {
    return dw_1_dberror();
  };
}

void w_topic::open() {
  f_centerwin(this);
  dw_1->set_trans_object(sqlca);
  dw_1->retrieve();
}

// A tip that cannot be read is no reason for a message: the grid just stays empty.
int w_topic::dw_1_dberror() {
  return 1;
}
