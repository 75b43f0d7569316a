/*
 * Builds a working program folder and makes the whole process use it: settings file, database,
 * data source, current folder, globals and sqlca. The constructor goes in order of dependency,
 * with the ODBC sandbox before the data source and the database before the connection. The
 * destructor disconnects before the sandbox and the files disappear. All of this state is
 * process-wide, so two ProgramFolder objects must not be alive at once.
 */
#include "support/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/db_password.h"
#include "app/first_start.h"
#include "app/outside_bindings.h"
#include "common/globals.h"
#include "outside/outside_library.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/profile.h"
#include "runtime/core/transaction.h"
#include "support/fixture_hash.h"
#include "support/odbc_sandbox.h"

namespace fs = std::filesystem;

namespace {

std::string make_temp_dir() {
  std::string tmpl = (fs::temp_directory_path() / "qovi-folder-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary program folder");
  return buf.data();
}

// XDG_CONFIG_HOME of the program folder in use, so that the per-user files of a test
// (database password, login key) never touch the real home folder.
std::optional<std::string>& saved_config_home() {
  // There is one slot for the process; a second ProgramFolder would overwrite the saved value with
  // the first one's .config folder.
  static std::optional<std::string> v;
  return v;
}
bool& config_home_saved() {
  static bool b = false;
  return b;
}

}  // namespace

std::string ProgramFolder::templates_dir() {
  return std::string(QOVI_SOURCE_RESOURCES) + "/templates";
}

std::string ProgramFolder::schema_sql() {
  std::ifstream in(std::string(QOVI_SOURCE_RESOURCES) + "/db/schema.sql");
  // A file that cannot be opened gives an empty string, not an exception.
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ProgramFolder::ProgramFolder(std::vector<Setting> overrides, bool connect)
    : dir_(make_temp_dir()), old_cwd_(fs::current_path().string()) {
  // Comes first so that ODBCINI already names the sandbox's file when the data source is
  // registered below.
  odbc_ = std::make_unique<OdbcSandbox>();

  // An empty optional records that the variable was unset, which tells the destructor to unset it
  // again instead of setting it to "".
  if (const char* c = std::getenv("XDG_CONFIG_HOME"))
    saved_config_home() = std::string(c);
  else
    saved_config_home().reset();
  config_home_saved() = true;
  fs::create_directories(dir_ + "/.config");
  setenv("XDG_CONFIG_HOME", (dir_ + "/.config").c_str(), 1);

  std::error_code ec;
  fs::copy_file(templates_dir() + "/hb.ini", file("hb.ini"), ec);
  if (ec) throw std::runtime_error("cannot copy the hb.ini template: " + ec.message());
  // Written before the overrides, so a test can still replace [main] workdir with its own value.
  rt::set_profile_string(file("hb.ini"), "main", "workdir", dir_);
  for (const Setting& s : overrides)
    rt::set_profile_string(file("hb.ini"), s.section, s.key, s.value);

  std::string error;
  outside::load();  // the windows under test use the outside library
  // The new database's admin gets a fixture hash of "5807": the program's own hash would
  // cost every test a real Argon2id hash, and every sign-on in it a real verification.
  auto& hash = outside_bindings().f_jm_hash;
  const auto program_hash = std::exchange(hash, &fixture_hash);
  const bool made = FirstStart::create_database(file("qovi.mdb"), schema_sql(), &error);
  // Put back before the result is checked, so that the throw on failure cannot leave fixture_hash
  // installed for later tests.
  hash = program_hash;
  if (!made) throw std::runtime_error("cannot make qovi.mdb: " + error);
  if (!rt::register_user_dsn("qovi", file("qovi.mdb")))
    throw std::runtime_error("cannot register the data source qovi");

  fs::current_path(dir_);
  reset_globals();
  // Drops a transaction left by earlier code; deleting a null pointer does nothing.
  delete sqlca;
  sqlca = new rt::Transaction();
  sqlca->DBMS = "ODBC";
  sqlca->AutoCommit = false;
  sqlca->DBParm = sqlca_dbparm();
  if (connect && sqlca->connect() != 0)
    throw std::runtime_error("cannot connect to qovi.mdb: " + sqlca->SQLErrText);
}

ProgramFolder::~ProgramFolder() {
  // A test may have deleted or disconnected sqlca itself, so both states are checked.
  if (sqlca) {
    if (sqlca->is_connected()) sqlca->disconnect();
    delete sqlca;
    sqlca = nullptr;
  }
  reset_globals();
  std::error_code ec;
  // Leaves the folder before it is removed; with ec, a vanished old folder does not throw here.
  fs::current_path(old_cwd_, ec);
  if (config_home_saved()) {
    if (saved_config_home())
      setenv("XDG_CONFIG_HOME", saved_config_home()->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    config_home_saved() = false;
  }
  odbc_.reset();
  fs::remove_all(dir_, ec);
}

std::string ProgramFolder::file(const std::string& name) const {
  return dir_ + "/" + name;
}

std::string ProgramFolder::ini(const std::string& section, const std::string& key) const {
  return rt::profile_string(file("hb.ini"), section, key, "");
}
