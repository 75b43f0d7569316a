#include "host/data_source_check.h"

#include <filesystem>
#include <utility>

#include "runtime/core/file_ops.h"
#include "runtime/core/odbc_installer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSources[] = {"qovi", "MS Access Database"};

// The driver entry is its name or its library; an entry without one is no source at all.
bool on_sqlite_driver(const std::string& dsn) {
  const std::string driver = rt::user_dsn_value(dsn, "Driver");
  return driver.empty() || driver == rt::sqlite_driver_name() ||
         driver.find("sqlite3odbc") != std::string::npos;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

DataSourceCheck::DataSourceCheck(std::string folder) : folder_(std::move(folder)) {}

std::string DataSourceCheck::database() const {
  std::error_code ec;
  fs::path dir = fs::weakly_canonical(fs::absolute(folder_, ec), ec);
  if (dir.empty()) dir = folder_;
  return rt::join_path(dir.string(), "qovi.mdb");
}

bool DataSourceCheck::needs_registration() const {
  if (!on_sqlite_driver("qovi")) return false;
  const std::string current = rt::user_dsn_value("qovi", "Database");
  return current.empty() || !same_file(current, database());
}

bool DataSourceCheck::ensure(std::ostream& out) const {
  if (!needs_registration()) return true;
  const std::string before = rt::user_dsn_value("qovi", "Database");
  const std::string file = database();
  bool ok = true;
  for (const char* dsn : kSources) {
    if (!on_sqlite_driver(dsn)) continue;
    ok = rt::register_user_dsn(dsn, file) && ok;
  }
  out << "qovi: 数据源 qovi " << (before.empty() ? "尚未登记" : "指向 " + before)
      << (ok ? "，已为本程序文件夹登记数据源 qovi 和 MS Access Database：" : "，登记数据源失败：")
      << file << std::endl;
  return ok;
}
