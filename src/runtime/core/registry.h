#pragma once

#include <string>
#include <vector>

namespace rt {

// The Wine prefix that stands for this machine's Windows: WINEPREFIX, else ~/.wine.
std::string wine_prefix();

// The registry, read only, as the program sees it on Linux:
//   HKEY_LOCAL_MACHINE\...                 the prefix's system.reg
//   HKEY_CLASSES_ROOT\...                  system.reg under Software\Classes
//   HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\<dsn>
//                                          the user's unixODBC data source <dsn>
//   HKEY_CURRENT_USER\...                  the prefix's user.reg
// Names compare without regard to case; HKLM, HKCR and HKCU are accepted for the roots. A
// file is read when a value is asked for and never written; a missing file holds no keys.

// A key's string value ("" names the default value, "@" in the file). 1 with out set;
// -1 when the key or value is missing or the value is not a string (out is then left alone).
int registry_get(const std::string& key, const std::string& value_name, std::string& out);

// A key's value names in the order the file holds them (the default value, when set, as "").
// 1 with names filled (possibly empty); -1 when the key is missing (names emptied).
int registry_values(const std::string& key, std::vector<std::string>& names);

}  // namespace rt
