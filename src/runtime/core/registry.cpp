/*
 * Answers registry queries on Linux from two sources: the Wine prefix's .reg text files and, for
 * user data sources, the ODBC installer calls. Both registry_get and registry_values split the key
 * with locate(), then ask odbc_data_source() whether it names a data source; only other keys reach
 * wine_key(), which reads and parses the file on that very call. Nothing is cached here between
 * calls.
 */
#include "runtime/core/registry.h"

#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "runtime/core/odbc_installer.h"
#include "runtime/core/wine_registry_parser.h"

namespace rt {
namespace {

// A registry file beyond this is not a registry of a household machine; reading it would only
// hold the program up.
constexpr std::streamoff kMaxFileBytes = 256LL << 20;

// The trailing backslash keeps ODBC.INI itself and longer sibling names from matching as a data
// source.
constexpr std::string_view kOdbcKey = "Software\\ODBC\\ODBC.INI\\";

enum class Root { LocalMachine, ClassesRoot, CurrentUser };

struct Location {
  Root root;
  std::string path;  // below the root, without leading or trailing backslashes
};

// Splits at the first backslash and strips extra ones from both ends of the path:
// "HKCU\Software\Demo\" gives CurrentUser and "Software\Demo". A bare root gives an empty path; an
// unknown root gives nullopt.
std::optional<Location> locate(const std::string& key) {
  const size_t sep = key.find('\\');
  const std::string_view root = std::string_view(key).substr(0, sep);
  std::string_view path =
      sep == std::string::npos ? std::string_view() : std::string_view(key).substr(sep + 1);
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  Location loc{Root::LocalMachine, std::string(path)};
  if (same_registry_name(root, "HKEY_LOCAL_MACHINE") || same_registry_name(root, "HKLM"))
    loc.root = Root::LocalMachine;
  else if (same_registry_name(root, "HKEY_CLASSES_ROOT") || same_registry_name(root, "HKCR"))
    loc.root = Root::ClassesRoot;
  else if (same_registry_name(root, "HKEY_CURRENT_USER") || same_registry_name(root, "HKCU"))
    loc.root = Root::CurrentUser;
  else
    return std::nullopt;
  return loc;
}

// The data source named by HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\<dsn>, if that is the key.
std::optional<std::string> odbc_data_source(const Location& loc) {
  if (loc.root != Root::CurrentUser || loc.path.size() <= kOdbcKey.size()) return std::nullopt;
  if (!same_registry_name(std::string_view(loc.path).substr(0, kOdbcKey.size()), kOdbcKey))
    return std::nullopt;
  std::string dsn = loc.path.substr(kOdbcKey.size());
  // A subkey below a data source is not one itself, so it goes on to user.reg.
  if (dsn.find('\\') != std::string::npos) return std::nullopt;
  return dsn;
}

std::optional<std::string> read_file(const std::string& path) {
  std::error_code ec;
  // Opening a directory as a stream can succeed on Linux, so anything but a regular file is
  // refused first; the error code overload keeps the check from throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which must not reach the unsigned size of the string below.
  if (size < 0 || size > kMaxFileBytes) {
    qWarning("%s: not read as a registry file (size %lld)", path.c_str(),
             static_cast<long long>(size));
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  in.read(text.data(), size);
  // Keeps just the bytes read, in case the file shrank after its size was taken.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// The one key of the prefix's registry file, parsed now; nullopt when file or key is missing.
std::optional<RegistryKey> wine_key(const Location& loc) {
  const std::string file =
      wine_prefix() + (loc.root == Root::CurrentUser ? "/user.reg" : "/system.reg");
  // HKCR is a view into the machine hive: HKCR\.txt becomes Software\Classes\.txt in system.reg. A
  // bare HKCR maps to Software\Classes, while a bare HKLM or HKCU leaves an empty name and finds
  // nothing.
  const std::string name =
      loc.root == Root::ClassesRoot
          ? (loc.path.empty() ? std::string("Software\\Classes") : "Software\\Classes\\" + loc.path)
          : loc.path;
  if (name.empty()) return std::nullopt;
  const std::optional<std::string> text = read_file(file);
  if (!text) return std::nullopt;
  WineRegistryText parsed = parse_wine_registry_key(*text, name);
  for (const RegistrySkippedLine& s : parsed.skipped)
    qWarning("%s:%d: line skipped: %s", file.c_str(), s.line, s.reason.c_str());
  if (parsed.keys.empty()) return std::nullopt;
  return std::move(parsed.keys.front());
}

bool is_text(unsigned type) {
  return type == static_cast<unsigned>(RegistryType::String) ||
         type == static_cast<unsigned>(RegistryType::ExpandString);
}

}  // namespace

std::string wine_prefix() {
  // An empty WINEPREFIX counts as unset.
  if (const char* p = std::getenv("WINEPREFIX"); p && *p) return p;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.wine";
}

int registry_get(const std::string& key, const std::string& value_name, std::string& out) {
  const std::optional<Location> loc = locate(key);
  if (!loc) return -1;
  // A data source is answered by the ODBC side alone; a miss here does not fall back to user.reg.
  if (const std::optional<std::string> dsn = odbc_data_source(*loc)) {
    const auto keys = user_dsn_keys(*dsn);
    if (!keys) return -1;
    for (const std::string& k : *keys) {
      if (same_registry_name(k, value_name)) {
        out = user_dsn_value(*dsn, k);
        return 1;
      }
    }
    return -1;
  }
  const std::optional<RegistryKey> k = wine_key(*loc);
  if (!k) return -1;
  for (const RegistryValue& v : k->values) {
    if (same_registry_name(v.name, value_name)) {
      if (!is_text(v.type)) return -1;
      out = v.data;
      return 1;
    }
  }
  return -1;
}

int registry_values(const std::string& key, std::vector<std::string>& names) {
  names.clear();
  const std::optional<Location> loc = locate(key);
  if (!loc) return -1;
  if (const std::optional<std::string> dsn = odbc_data_source(*loc)) {
    auto keys = user_dsn_keys(*dsn);
    if (!keys) return -1;
    names = std::move(*keys);
    return 1;
  }
  const std::optional<RegistryKey> k = wine_key(*loc);
  if (!k) return -1;
  // Values are listed whatever their type, so registry_get can still return -1 for a name found
  // here.
  for (const RegistryValue& v : k->values) names.push_back(v.name);
  return 1;
}

}  // namespace rt
