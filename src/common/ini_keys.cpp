/*
 * Ties the key table to the runtime's profile functions, so callers pass an IniKey instead of
 * section, key and default.
 */
#include "common/ini_keys.h"

#include "runtime/core/profile.h"

// The list is built on the first call and holds addresses of the header's constants; a new key
// must be added here as well.
const std::vector<const IniKey*>& all_ini_keys() {
  static const std::vector<const IniKey*> keys = {
      &ini::toolbartxt, &ini::odbcregflg, &ini::workdir,    &ini::backup, &ini::picformat,
      &ini::frstflg,    &ini::savestr1,   &ini::savestr2,   &ini::brno,   &ini::termno,
      &ini::pbjx,       &ini::lxsl,       &ini::zztq,       &ini::gsdd,   &ini::gstq,
      &ini::jkqx,       &ini::jktq,       &ini::gpouttax,   &ini::xgzq,   &ini::checker,
      &ini::whuizong,   &ini::whbpcpzl,   &ini::wsjhqfxcpzl};
  return keys;
}

std::string ini_read(const IniKey& k) {
  return rt::profile_string(kIniFile, k.section, k.key, k.def);
}

int ini_write(const IniKey& k, const std::string& value) {
  return rt::set_profile_string(kIniFile, k.section, k.key, value);
}
