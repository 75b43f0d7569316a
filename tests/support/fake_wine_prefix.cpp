/*
 * Builds a throwaway Wine prefix on disk and makes it the current one through the environment. The
 * constructor creates the folder and remembers an earlier WINEPREFIX; the destructor restores that
 * value and deletes the tree. The variable belongs to the whole process, so prefixes that overlap
 * must be destroyed in reverse order.
 */
#include "support/fake_wine_prefix.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

FakeWinePrefix::FakeWinePrefix() {
  std::string tmpl = (fs::temp_directory_path() / "qovi-wine-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so tmpl holds the real path afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary prefix");
  dir_ = tmpl;
  fs::create_directories(windows_dir());
  if (const char* old = std::getenv("WINEPREFIX")) old_prefix_ = old;
  setenv("WINEPREFIX", dir_.c_str(), 1);
}

FakeWinePrefix::~FakeWinePrefix() {
  if (old_prefix_)
    setenv("WINEPREFIX", old_prefix_->c_str(), 1);
  else
    unsetenv("WINEPREFIX");
  // With an error code a failed deletion is ignored instead of throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void FakeWinePrefix::write_system_reg(const std::string& body) const {
  write_file("system.reg", "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n" +
                               std::string("#arch=win32\n\n") + body);
}

void FakeWinePrefix::write_user_reg(const std::string& body) const {
  write_file("user.reg",
             "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
             "#arch=win32\n\n" +
                 body);
}

void FakeWinePrefix::write_file(const std::string& relative, const std::string& bytes) const {
  const fs::path p = fs::path(dir_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}
