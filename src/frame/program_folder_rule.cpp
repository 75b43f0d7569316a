/*
 * Works on path text alone and never looks at the file system.
 */
#include "frame/program_folder_rule.h"

#include "runtime/core/text.h"

std::optional<std::string> strip_program_name(std::string_view module_path, char sep) {
  const std::string needle = std::string(1, sep) + "QOVI.EXE";
  const std::string::size_type at = rt::upper(module_path).find(needle);
  // The offset found in the upper-cased copy is used on the original, so rt::upper must keep the
  // byte length. "/opt/Qovi.exe" matches at 4; erasing 9 characters leaves "/opt".
  if (at == std::string::npos) return std::nullopt;
  std::string folder(module_path);
  folder.erase(at, needle.size());
  return folder;
}

std::string program_folder(std::string_view module_path, const std::string& current_folder) {
  if (auto folder = strip_program_name(module_path, '/')) {
    // An executable in the root leaves no folder text; the root it stands for is "/".
    return folder->empty() ? "/" : *folder;
  }
  return current_folder;
}

std::string default_backup_path(std::string_view workdir) {
  if (!workdir.empty() && workdir.back() == '/') return "/qovi.bak";
  return std::string(workdir) + "/qovi.bak";
}

bool is_picture_folder_name(std::string_view category) {
  // Only the name's text is judged; an empty one passes.
  return category.find('/') == std::string_view::npos &&
         category.find('\\') == std::string_view::npos &&
         category.find("..") == std::string_view::npos;
}
