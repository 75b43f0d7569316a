/*
 * Swaps the process's ODBC configuration for a throwaway one and puts the old one back on
 * destruction. The constructor locates the SQLite3 driver library, writes a driver list and a
 * blank data source file into a new folder, and saves ODBCSYSINI and ODBCINI before overwriting
 * them. Each sandbox restores what it found, so overlapping sandboxes must be destroyed in reverse
 * order of construction.
 */
#include "support/odbc_sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDriverDir = "/usr/lib/x86_64-linux-gnu/odbc";

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Driver= of [SQLite3] in the system's odbcinst.ini.
std::string system_driver_entry() {
  std::ifstream in("/etc/odbcinst.ini");
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    const std::string t = trimmed(line);
    if (!t.empty() && t.front() == '[') {
      in_section = t == "[SQLite3]";
      continue;
    }
    if (!in_section) continue;
    // Splits at the first '=' and trims both sides, so "Driver = libx.so" yields "libx.so", while
    // a key such as "Driver64" does not match.
    const size_t eq = t.find('=');
    if (eq != std::string::npos && trimmed(t.substr(0, eq)) == "Driver")
      return trimmed(t.substr(eq + 1));
  }
  return {};
}

// Keeps an unset variable apart from an empty one, so that restore_env can unset what did not
// exist before.
std::optional<std::string> getenv_opt(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void restore_env(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

void write_driver_ini(const std::string& file, const std::string& lib) {
  std::ofstream inst(file);
  inst << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << lib << "\nSetup=" << lib
       << "\nUsageCount=1\n";
}

std::string make_temp_dir(const std::string& prefix) {
  std::string tmpl = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-terminated buffer.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary ODBC folder");
  return buf.data();
}

// unixODBC reads ODBCSYSINI once per process and keeps that folder, so the driver list
// lives in one folder for the whole process (removed at exit), not in each sandbox.
class DriverFolder {
 public:
  explicit DriverFolder(const std::string& lib) : dir_(make_temp_dir("qovi-odbcsys-")) {
    write_driver_ini(dir_ + "/odbcinst.ini", lib);
  }
  ~DriverFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

const std::string& driver_folder() {
  // Built on the first call, so the driver library found then stays in the list for the rest of
  // the process.
  static const DriverFolder folder(OdbcSandbox::sqlite_driver_library());
  return folder.dir();
}

}  // namespace

std::string OdbcSandbox::sqlite_driver_library() {
  const std::string entry = system_driver_entry();
  if (!entry.empty()) {
    if (fs::path(entry).is_absolute() && fs::exists(entry)) return entry;
    // A relative or stale entry is retried by its file name alone: "libsqlite3odbc.so" is looked
    // up as /usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so.
    const fs::path beside = fs::path(kDriverDir) / fs::path(entry).filename();
    if (fs::exists(beside)) return beside.string();
  }
  return std::string(kDriverDir) + "/libsqlite3odbc.so";
}

OdbcSandbox::OdbcSandbox() {
  dir_ = make_temp_dir("qovi-odbc-");
  write_driver_ini(dir_ + "/odbcinst.ini", sqlite_driver_library());
  { std::ofstream user(odbc_ini()); }
  old_sysini_ = getenv_opt("ODBCSYSINI");
  old_ini_ = getenv_opt("ODBCINI");
  setenv("ODBCSYSINI", driver_folder().c_str(), 1);
  setenv("ODBCINI", odbc_ini().c_str(), 1);
}

OdbcSandbox::~OdbcSandbox() {
  restore_env("ODBCSYSINI", old_sysini_);
  restore_env("ODBCINI", old_ini_);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string OdbcSandbox::path() const {
  return dir_;
}

std::string OdbcSandbox::odbc_ini() const {
  return dir_ + "/odbc.ini";
}
