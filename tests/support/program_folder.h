#pragma once

#include <memory>
#include <string>
#include <vector>

class OdbcSandbox;

// A fresh program folder for a window test:
//  - hb.ini from the template (resources/templates/hb.ini) with [main] workdir = the folder,
//    then the overrides applied in order;
//  - qovi.mdb made from resources/db/schema.sql with the user admin / "5807" (qx 0, stored
//    as a fixture_hash);
//  - its own OdbcSandbox with the data source "qovi" pointing at that qovi.mdb;
//  - the current folder switched into it (restored by the destructor);
//  - globals reset (reset_globals), sqlca created and configured as hb.open does
//    (DBMS "ODBC", AutoCommit false, the DBParm), connected when `connect` is true.
// The destructor disconnects and deletes sqlca, restores the folder and removes everything.
class ProgramFolder {
 public:
  struct Setting {
    std::string section, key, value;
  };
  explicit ProgramFolder(std::vector<Setting> overrides = {}, bool connect = true);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::string& path() const { return dir_; }
  std::string file(const std::string& name) const;                            // path() + "/" + name
  std::string ini(const std::string& section, const std::string& key) const;  // "" missing
  OdbcSandbox& odbc() { return *odbc_; }

  // The schema text and the template folder, for tests that build folders themselves.
  static std::string schema_sql();
  static std::string templates_dir();

 private:
  std::string dir_;
  std::string old_cwd_;
  std::unique_ptr<OdbcSandbox> odbc_;
};
