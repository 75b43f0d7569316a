#pragma once

#include <ostream>
#include <string>

// The data sources are the user's, the program folders are many: at every start the user
// data source "qovi" must lead to this folder's qovi.mdb, or the start would sign on against,
// work on and restore over another folder's database.
class DataSourceCheck {
 public:
  explicit DataSourceCheck(std::string folder);

  // The database file of this folder (absolute).
  std::string database() const;
  // True when "qovi" is an SQLite3 source on another file, or missing.
  bool needs_registration() const;
  // Registers "qovi" and "MS Access Database" for this folder when needed and says so on
  // out; a source on another driver is left as it is. False when a registration failed.
  bool ensure(std::ostream& out) const;

 private:
  std::string folder_;
};
