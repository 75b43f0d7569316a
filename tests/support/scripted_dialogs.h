#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ui/services.h"

namespace testing_support {

// The dialog service of the tests: records every dialog and answers from a queue. Unanswered
// message boxes return 1, unanswered file dialogs 0 (cancel).
class ScriptedDialogs : public rt::DialogService {
 public:
  struct Asked {
    std::string title, text;
    rt::Icon icon;
    rt::Buttons buttons;
    int default_button = 1;
  };
  struct FileAsked {
    bool save;
    std::string title, path, ext, filter;
    rt::ReplacePrompt prompt = rt::ReplacePrompt::Ask;
  };

  void answer_next(int button) { answers_.push_back(button); }
  void answer_file(int rc, std::string path) { file_answers_.emplace_back(rc, std::move(path)); }

  std::vector<Asked> asked;
  std::vector<FileAsked> files_asked;

  int messagebox(const std::string& title, const std::string& text, rt::Icon icon, rt::Buttons b,
                 int default_button) override;
  int file_dialog(bool save, const std::string& title, std::string& path, std::string& file,
                  const std::string& ext, const std::string& filter,
                  rt::ReplacePrompt prompt) override;

 private:
  std::deque<int> answers_;
  std::deque<std::pair<int, std::string>> file_answers_;
};

}  // namespace testing_support
