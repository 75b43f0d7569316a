#include "outside/f_msgbox.h"

#include "common/message_codes.h"
#include "runtime/ui/help_context.h"
#include "runtime/ui/services.h"

namespace {

rt::Icon icon_of(const std::string& letter) {
  if (letter == "s") return rt::Icon::StopSign;
  if (letter == "ex") return rt::Icon::Exclamation;
  if (letter == "in") return rt::Icon::Information;
  return rt::Icon::None;
}

}  // namespace

int f_dbmsgbox(const std::string& title, const std::string& code, const std::string& icon) {
  return rt::messagebox(title, message_text(code), icon_of(icon));
}

int f_msgbox(const std::string& title, const std::string& code, const std::string& icon) {
  return rt::messagebox(title, message_text(code), icon_of(icon));
}

int f_helpmsg(const std::string& code) {
  rt::show_context_help(message_text(code));
  return 1;
}
