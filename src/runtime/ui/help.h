#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {

// The display-topic command of HtmlHelpA; the program uses no other.
inline constexpr long kHelpDisplayTopic = 0;

struct HelpCall {
  unsigned long hwnd;
  std::string file;
  long command;
  std::string topic;
};

// Where HtmlHelpA goes: the help viewer, or a recorder in tests.
class HelpService {
 public:
  virtual ~HelpService();
  // file_and_window is "FILE>window"; returns the help window's handle, 0 when nothing shows.
  virtual long html_help(const HelpCall& call) = 0;
};

// nullptr restores the help viewer.
void set_help_service(std::unique_ptr<HelpService> service);
HelpService& help_service();

// HtmlHelpA: shows the topic of a compiled help file in the program's help window. Returns the
// window's handle, or 0 when the file or the topic cannot be opened (then nothing is shown).
long html_help(unsigned long hwnd, const std::string& file_and_window, long command,
               const std::string& topic);

// Tests: the calls that reached the installed HelpRecorder (empty when none is installed).
const std::vector<HelpCall>& help_calls();
void clear_help_calls();

}  // namespace rt
