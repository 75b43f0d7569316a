#include "app/db_password.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "app/user_config_dir.h"

namespace {

constexpr const char* kDefaultPassword = "Tu7wHh2j";

std::string first_line(const std::string& s) {
  std::string line = s.substr(0, s.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::string database_password_file() {
  std::string dir = user_config_dir();
  return dir.empty() ? "" : dir + "/db-password";
}

std::string database_password() {
  if (const char* env = std::getenv("QOVI_DB_PASSWORD"); env && *env) return env;
  const std::string file = database_password_file();
  if (file.empty()) return kDefaultPassword;
  std::string content;
  if (read_private_file(file, content)) {
    std::string pw = first_line(content);
    if (!pw.empty()) return pw;
  }
  // First use: keep the default where the user can change it. A file that exists but
  // cannot be read is the user's own setting: never overwrite it.
  if (::access(file.c_str(), F_OK) != 0 && errno == ENOENT)
    write_private_file(file, std::string(kDefaultPassword) + "\n");
  return kDefaultPassword;
}

std::string sqlca_dbparm() {
  return "ConnectString='DSN=qovi;UID=admin;PWD=" + database_password() +
         "',PBCatalogOwner='admin'";
}
