#include "runtime/ui/help.h"

namespace rt {

namespace {
std::vector<HelpCall>& calls() {
  static std::vector<HelpCall> c;
  return c;
}
}  // namespace

long html_help(unsigned long hwnd, const std::string& file_and_window, long command,
               const std::string& topic) {
  calls().push_back({hwnd, file_and_window, command, topic});
  return 0;
}

const std::vector<HelpCall>& help_calls() {
  return calls();
}
void clear_help_calls() {
  calls().clear();
}

}  // namespace rt
