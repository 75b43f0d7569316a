#pragma once

#include <string>

// Topics of the help file qovi.chm.
namespace topic {
inline constexpr const char* ksrm = "ksrm.html";
inline constexpr const char* login = "login.html";
inline constexpr const char* index = "index.html";
inline constexpr const char* changepwd = "changepwd.html";
inline constexpr const char* adduser = "adduser.html";
inline constexpr const char* customset = "customset.html";
}  // namespace topic

// The help file and window as htmlhelpa takes them: folder + "/qovi.chm>main".
inline std::string help_file(const std::string& folder) {
  return folder + "/qovi.chm>main";
}
