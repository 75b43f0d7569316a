/*
 * Builds a new program folder in a fixed order: the folder, the loose template files, the
 * database, and last the settings file. for_folder() finds the installed templates, needed() tells
 * whether a first start is due, and run() does the work, skipping each piece already present so
 * that it can be called again after a failure. create_database() depends on the hash function in
 * outside_bindings(), which must be bound before run() reaches it.
 */
#include "app/first_start.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/outside_bindings.h"
#include "runtime/core/file_ops.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/profile.h"
#include "runtime/core/transaction.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstPassword = "5807";

// out is assigned only once the file has opened; otherwise it keeps its old text.
bool read_text(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// The error_code form turns a failed look-up into false instead of an exception.
bool exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

FirstStart::FirstStart(std::string folder, std::string templates, std::string schema)
    : folder_(std::move(folder)), templates_(std::move(templates)), schema_(std::move(schema)) {}

// XDG_DATA_HOME=/data gives /data/qovi. An empty or relative value is passed over and HOME
// decides.
std::string FirstStart::default_folder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/qovi";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/qovi";
}

FirstStart FirstStart::for_folder(const std::string& folder) {
  // The templates are installed beside the program, <prefix>/bin/qovi and <prefix>/share/qovi,
  // wherever the prefix lies; nothing is taken from the source tree.
  const std::string exe = rt::module_file_name();
  if (!exe.empty()) {
    // The first parent_path() drops the program name and the second drops bin: /usr/bin/qovi leads
    // to /usr and so to /usr/share/qovi.
    const std::string beside = (fs::path(exe).parent_path().parent_path() / "share/qovi").string();
    if (exists(beside + "/hb.ini") && exists(beside + "/db/schema.sql"))
      return FirstStart(folder, beside, beside + "/db/schema.sql");
  }
  // With an empty template path the directory listing in run() reports an error, and that becomes
  // the failure message.
  return FirstStart(folder, "", "");
}

bool FirstStart::needed() const {
  return !exists(rt::join_path(folder_, "qovi.mdb")) && !exists(rt::join_path(folder_, "hb.ini"));
}

bool FirstStart::make_folder(std::string* error) const {
  std::error_code ec;
  if (fs::is_directory(folder_, ec)) return true;
  // Made absolute so that a bare relative name such as "data" also has a parent path to create.
  const fs::path folder = fs::absolute(folder_, ec);
  if (!ec && folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
  // The last level is made by mkdir itself, so it has mode 0700 from the start. EEXIST is accepted
  // because the folder may have appeared since the first check; the is_directory test below still
  // turns down a plain file of that name.
  if (!ec && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    ec.assign(errno, std::generic_category());
  if (ec || !fs::is_directory(folder_, ec)) {
    if (error) *error = "无法建立程序文件夹 " + folder_ + ": " + ec.message();
    return false;
  }
  return true;
}

bool FirstStart::run(std::string* error) const {
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  std::error_code ec;
  if (!make_folder(error)) return false;
  // canonical() needs an existing path, so it follows make_folder(). Its result, absolute and
  // without symbolic links, is what workdir receives.
  const std::string folder = fs::canonical(folder_, ec).string();
  if (ec) return fail("无法使用程序文件夹 " + folder_ + ": " + ec.message());

  // Template files other than hb.ini (bitmaps, help); nothing present is replaced.
  for (const auto& entry : fs::directory_iterator(templates_, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name == "hb.ini") continue;
    const std::string target = rt::join_path(folder, name);
    if (exists(target)) continue;
    if (!rt::copy_file_replace(entry.path().string(), target, true))
      return fail("无法复制 " + name + " 到 " + folder);
  }
  // A folder that cannot be opened yields an empty listing, so the loop is passed over and the
  // error is noticed only here.
  if (ec) return fail("无法读取模板文件夹 " + templates_ + ": " + ec.message());

  const std::string db = rt::join_path(folder, "qovi.mdb");
  if (!exists(db)) {
    std::string schema_sql;
    if (!read_text(schema_, schema_sql)) return fail("无法读取数据库结构 " + schema_);
    std::string why;
    if (!create_database(db, schema_sql, &why)) return fail("无法建立数据库 " + db + ": " + why);
    fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write, ec);
  }

  const std::string ini = rt::join_path(folder, "hb.ini");
  if (!exists(ini)) {
    const std::string tmp = ini + ".new";
    // Drops what an interrupted run may have left, so that the edits start from the template.
    fs::remove(tmp, ec);
    if (!rt::copy_file_replace(rt::join_path(templates_, "hb.ini"), tmp))
      return fail("无法读取设置模板 " + rt::join_path(templates_, "hb.ini"));
    // The settings are the user's alone; the copy below keeps this mode.
    fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, ec);
    // The first write that does not return 1 stops the chain. odbcregflg "1" makes hb::open
    // register the data sources at the next start and then set the flag to "0".
    const bool ok = rt::set_profile_string(tmp, "main", "workdir", folder) == 1 &&
                    rt::set_profile_string(tmp, "main", "odbcregflg", "1") == 1 &&
                    rt::set_profile_string(tmp, "main", "frstflg", "1") == 1;
    // hb.ini appears last and whole: a start that fails half-way is repeated next time.
    if (!ok || !rt::copy_file_replace(tmp, ini, true)) {
      fs::remove(tmp, ec);
      return fail("无法写入 " + ini);
    }
    fs::remove(tmp, ec);
  }
  return true;
}

bool FirstStart::create_database(const std::string& file, const std::string& schema_sql,
                                 std::string* error) {
  if (!rt::create_sqlite_database(file, schema_sql, error)) return false;
  // The password hash is the outside library's; it binds it when it is loaded.
  const auto& hash_fn = outside_bindings().f_jm_hash;
  const std::string hash = hash_fn ? hash_fn(kFirstPassword) : std::string();
  std::string why;
  // An unbound hash function and an empty hash end alike: no connection is tried and the new file
  // is removed.
  bool ok = !hash.empty();
  if (ok) {
    rt::Transaction t;
    t.DBMS = "ODBC";
    t.AutoCommit = false;
    // Names driver and file directly instead of a data source, so this works before regodbc has
    // registered one.
    t.DBParm = "ConnectString='Driver=" + rt::sqlite_driver_name() +
               ";Database=" + fs::absolute(file).string() + ";Timeout=2000'";
    ok = t.connect() == 0;
    if (ok) {
      // UPDATE adds no row, so the schema text must already bring the row whose uid is admin.
      t.execute("UPDATE data SET data = ? WHERE uid = ?", {hash, std::string("admin")});
      ok = t.SQLCode == 0 && t.commit() == 0;
      if (!ok) {
        // Copied before rollback() runs, so the message tells of the statement or commit that
        // failed.
        why = t.SQLErrText;
        t.rollback();
      }
      t.disconnect();
    } else {
      why = t.SQLErrText;
    }
  } else {
    why = "password hashing failed";
  }
  if (!ok) {
    // run() takes an existing qovi.mdb as finished, so a database without its password must not
    // stay behind.
    std::error_code ec;
    fs::remove(file, ec);
    if (error) *error = why;
  }
  return ok;
}
