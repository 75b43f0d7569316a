#pragma once

#include <string>
#include <vector>

namespace rt {

struct HelpCall {
  unsigned long hwnd;
  std::string file;
  long command;
  std::string topic;
};

// HtmlHelpA: records the call; shows nothing until the help viewer lands. Returns 0.
long html_help(unsigned long hwnd, const std::string& file_and_window, long command,
               const std::string& topic);
const std::vector<HelpCall>& help_calls();
void clear_help_calls();

}  // namespace rt
