#pragma once

#include "runtime/ui/services.h"

namespace rt {

// The real message boxes and file dialogs.
class QtDialogs : public DialogService {
 public:
  int messagebox(const std::string& title, const std::string& text, Icon icon, Buttons b,
                 int default_button) override;
  int file_dialog(bool save, const std::string& title, std::string& path, std::string& file,
                  const std::string& ext, const std::string& filter, ReplacePrompt prompt) override;
};

}  // namespace rt
