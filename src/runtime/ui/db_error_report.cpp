#include "runtime/core/data_store.h"
#include "runtime/ui/application.h"
#include "runtime/ui/services.h"

namespace rt {
namespace {

// The core has no widgets; with the UI loaded, a database error a DataStore meets is shown
// to the user unless the store's own dberror hook takes it.
[[maybe_unused]] const bool installed = [] {
  set_default_dberror_report([](long, const std::string& text) {
    messagebox(application().dw_message_title, text, Icon::StopSign);
  });
  return true;
}();

}  // namespace
}  // namespace rt
