#pragma once

#include <string>

#include "runtime/ui/help.h"

namespace rt {

class HelpWindow;

// The help engine of the program: one help window for all calls. A call opens the help file
// (or keeps the one already open), shows the topic and brings the window forward.
class HelpViewer : public HelpService {
 public:
  long html_help(const HelpCall& call) override;

  // The help window while it is open; nullptr otherwise.
  static HelpWindow* window();
  // "FILE>window" → FILE; a name without a window part is the file itself.
  static std::string file_part(const std::string& file_and_window);
};

}  // namespace rt
