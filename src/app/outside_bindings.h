#pragma once

#include <functional>
#include <string>

// Global functions of the outside library that hbapp calls. hbapp does not link that library
// (it links hbapp), so the library binds its functions here when it is loaded.
struct OutsideBindings {
  std::function<int(const std::string& dsn, const std::string& file)> f_regodbc;
  std::function<std::string(const std::string& password)> f_jm_hash;
};

OutsideBindings& outside_bindings();
