/*
 * Logs help calls in order of arrival and keeps a process-wide pointer to the newest recorder. The
 * constructor sets that pointer, not set_help_service().
 */
#include "runtime/ui/help_recorder.h"

#include "runtime/ui/help_viewer.h"

namespace rt {

namespace {
HelpRecorder*& current_recorder() {
  static HelpRecorder* r = nullptr;
  return r;
}
}  // namespace

HelpRecorder::HelpRecorder(bool pass_on_to_viewer) {
  if (pass_on_to_viewer) viewer_ = std::make_unique<HelpViewer>();
  current_recorder() = this;
}

HelpRecorder::~HelpRecorder() {
  // A newer recorder may already have taken over when an older one is destroyed, and must then
  // stay current.
  if (current_recorder() == this) current_recorder() = nullptr;
}

long HelpRecorder::html_help(const HelpCall& call) {
  calls_.push_back(call);
  return viewer_ ? viewer_->html_help(call) : 0;
}

HelpRecorder* HelpRecorder::current() {
  return current_recorder();
}

}  // namespace rt
