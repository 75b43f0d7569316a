#pragma once

#include <optional>
#include <string>

// A temporary Wine prefix: WINEPREFIX points at a fresh folder with drive_c/windows until
// destruction. Files are written as given (bytes), so a test can hand in any encoding.
class FakeWinePrefix {
 public:
  FakeWinePrefix();
  ~FakeWinePrefix();
  FakeWinePrefix(const FakeWinePrefix&) = delete;
  FakeWinePrefix& operator=(const FakeWinePrefix&) = delete;

  const std::string& path() const { return dir_; }
  std::string windows_dir() const { return dir_ + "/drive_c/windows"; }

  // The registry files, with Wine's header line put in front of the body.
  void write_system_reg(const std::string& body) const;
  void write_user_reg(const std::string& body) const;
  // A file below the prefix (folders made as needed).
  void write_file(const std::string& relative, const std::string& bytes) const;

 private:
  std::string dir_;
  std::optional<std::string> old_prefix_;
};
