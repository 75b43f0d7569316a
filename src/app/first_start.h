#pragma once

#include <string>

// The program folder: where hb.ini, qovi.mdb and the bitmaps live. On the first start (a
// folder with neither qovi.mdb nor hb.ini) it is made from the installed templates; files
// that exist are never overwritten. A folder with its database and without hb.ini is no new
// install: the program starts on the defaults. Folder and database are the user's alone.
class FirstStart {
 public:
  // templates: the folder holding hb.ini and the bitmaps; schema: the schema.sql file.
  FirstStart(std::string folder, std::string templates, std::string schema);

  // ($XDG_DATA_HOME or ~/.local/share)/qovi.
  static std::string default_folder();
  // The templates installed beside the program (<prefix>/share/qovi for <prefix>/bin/qovi);
  // without them run() fails with a message that says so.
  static FirstStart for_folder(const std::string& folder);

  const std::string& folder() const { return folder_; }
  const std::string& templates() const { return templates_; }
  const std::string& schema() const { return schema_; }

  // True when the folder has neither qovi.mdb nor hb.ini (or is missing).
  bool needed() const;
  // Makes the folder (0700; its parents as usual) unless it exists.
  bool make_folder(std::string* error) const;
  // Makes the folder: hb.ini from the template with [main] workdir = the folder, odbcregflg
  // and frstflg "1"; qovi.mdb from the schema with the user admin; the other template files.
  // false with *error set when something cannot be made.
  bool run(std::string* error) const;

  // A new qovi.mdb from schema text, the admin password set to the hash of "5807".
  static bool create_database(const std::string& file, const std::string& schema_sql,
                              std::string* error);

 private:
  std::string folder_, templates_, schema_;
};
