#pragma once

#include <functional>
#include <string>

// Global functions of the outside library that hbapp calls. hbapp does not link that library
// (it links hbapp), so the library binds its functions here when it is loaded.
struct OutsideBindings {
  std::function<int(const std::string& dsn, const std::string& file)> f_regodbc;
};

OutsideBindings& outside_bindings();
