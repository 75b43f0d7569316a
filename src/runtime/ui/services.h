#pragma once

#include <memory>
#include <string>

namespace rt {

enum class Icon { None, Information, StopSign, Exclamation, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Whether a save dialog asks before a chosen existing file is replaced. A chooser that picks
// an existing file to read from (a backup to restore) does not ask.
enum class ReplacePrompt { Ask, DontAsk };

// Returns the 1-based button pressed.
int messagebox(const std::string& title, const std::string& text, Icon icon = Icon::None,
               Buttons b = Buttons::Ok, int default_button = 1);
// 1 ok, 0 cancel. path receives the full path, file the file name.
int get_file_save_name(const std::string& title, std::string& path, std::string& file,
                       const std::string& ext = "", const std::string& filter = "",
                       ReplacePrompt prompt = ReplacePrompt::Ask);
int get_file_open_name(const std::string& title, std::string& path, std::string& file,
                       const std::string& ext = "", const std::string& filter = "");

class DialogService {
 public:
  virtual ~DialogService();
  virtual int messagebox(const std::string& title, const std::string& text, Icon icon, Buttons b,
                         int default_button) = 0;
  virtual int file_dialog(bool save, const std::string& title, std::string& path, std::string& file,
                          const std::string& ext, const std::string& filter,
                          ReplacePrompt prompt) = 0;
};

// nullptr restores the real Qt dialogs.
void set_dialog_service(std::unique_ptr<DialogService> service);
DialogService& dialog_service();

// "Text Files (*.txt),*.txt,All (*.*),*.*" → "Text Files (*.txt) (*.txt);;All (*.*) (*.*)"
std::string qt_filter(const std::string& runtime_filter);

}  // namespace rt
