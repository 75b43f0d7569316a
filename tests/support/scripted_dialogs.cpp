/*
 * Stands in for real dialogs by recording each request and then taking the next answer from the
 * front of a queue; message boxes and file dialogs have separate queues.
 */
#include "scripted_dialogs.h"

namespace testing_support {

int ScriptedDialogs::messagebox(const std::string& title, const std::string& text, rt::Icon icon,
                                rt::Buttons b, int default_button) {
  asked.push_back({title, text, icon, b, default_button});
  if (answers_.empty()) return 1;
  int a = answers_.front();
  answers_.pop_front();
  return a;
}

int ScriptedDialogs::file_dialog(bool save, const std::string& title, std::string& path,
                                 std::string& file, const std::string& ext,
                                 const std::string& filter, rt::ReplacePrompt prompt) {
  files_asked.push_back({save, title, path, ext, filter, prompt});
  if (file_answers_.empty()) return 0;
  auto [rc, chosen] = file_answers_.front();
  file_answers_.pop_front();
  // Only rc 1 fills the outputs: "/a/b.txt" gives that path and file "b.txt". Otherwise both keep
  // the caller's values.
  if (rc == 1) {
    path = chosen;
    size_t slash = chosen.find_last_of('/');
    file = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  }
  return rc;
}

}  // namespace testing_support
