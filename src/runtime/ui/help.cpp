/*
 * Sends help calls to one process-wide service, made as a HelpViewer when it is first asked for
 * and none is installed. The call log does not depend on that service: it is read from
 * HelpRecorder::current().
 */
#include "runtime/ui/help.h"

#include "runtime/ui/help_recorder.h"
#include "runtime/ui/help_viewer.h"

namespace rt {

namespace {

std::unique_ptr<HelpService>& installed() {
  static std::unique_ptr<HelpService> s;
  return s;
}

}  // namespace

HelpService::~HelpService() = default;

void set_help_service(std::unique_ptr<HelpService> service) {
  installed() = std::move(service);
}

HelpService& help_service() {
  if (!installed()) installed() = std::make_unique<HelpViewer>();
  return *installed();
}

long html_help(unsigned long hwnd, const std::string& file_and_window, long command,
               const std::string& topic) {
  return help_service().html_help({hwnd, file_and_window, command, topic});
}

const std::vector<HelpCall>& help_calls() {
  // A static empty list keeps the returned reference valid when there is no recorder.
  static const std::vector<HelpCall> none;
  HelpRecorder* r = HelpRecorder::current();
  return r ? r->calls() : none;
}

void clear_help_calls() {
  if (HelpRecorder* r = HelpRecorder::current()) r->clear();
}

}  // namespace rt
