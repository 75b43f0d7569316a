#include "outside/f_regodbc.h"

#include <filesystem>

#include "app/outside_bindings.h"
#include "outside/f_jm.h"
#include "outside/outside_library.h"
#include "runtime/core/odbc_installer.h"

int f_regodbc(const std::string& dsn, const std::string& file) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(file, ec);
  if (ec) return -1;
  return rt::register_user_dsn(dsn, abs.lexically_normal().string()) ? 1 : -1;
}

namespace outside {
void load() {
  outside_bindings().f_regodbc = &f_regodbc;
  outside_bindings().f_jm_hash = &f_jm_hash;
}
}  // namespace outside

namespace {
const bool bound = (outside::load(), true);
}  // namespace
