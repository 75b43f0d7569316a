#include "pipeline/up_hbphtr.h"

#include "outside/outside_library.h"
#include "runtime/core/pipeline_classes.h"

namespace {
const bool registered = [] {
  // The definition it runs lives in the outside library, which must be loaded with it.
  outside::load();
  rt::register_pipeline_class("up_hbphtr", [] { return std::make_unique<up_hbphtr>(); });
  return true;
}();
}  // namespace

up_hbphtr::up_hbphtr() : rt::Pipeline("pipe_hbphtr") {
  trigger_event("constructor");
}

up_hbphtr::~up_hbphtr() {
  trigger_event("destructor");
}
