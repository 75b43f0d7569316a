#pragma once

#include <optional>
#include <string>

// A temporary ODBC set-up: a folder with its own odbcinst.ini (driver "SQLite3") and an
// empty odbc.ini; ODBCINI points at that odbc.ini and ODBCSYSINI at a driver list with the
// same content until destruction. (unixODBC reads ODBCSYSINI once per process, so the
// driver list it uses is one per-process copy that outlives each sandbox.)
class OdbcSandbox {
 public:
  OdbcSandbox();
  ~OdbcSandbox();
  OdbcSandbox(const OdbcSandbox&) = delete;
  OdbcSandbox& operator=(const OdbcSandbox&) = delete;

  // The temporary folder.
  std::string path() const;
  // The user data source file (ODBCINI).
  std::string odbc_ini() const;
  // The SQLite3 driver library in use.
  static std::string sqlite_driver_library();

 private:
  std::string dir_;
  std::optional<std::string> old_sysini_, old_ini_;
};
