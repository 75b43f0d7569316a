#pragma once

#include <string>
#include <vector>

// Every "hb.ini" key with its section and its one default. All reads and writes of the
// program go through ini_read/ini_write, so every reader of a key uses the same default.
inline constexpr const char* kIniFile = "hb.ini";

struct IniKey {
  const char* section;
  const char* key;
  const char* def;
};

namespace ini {
inline constexpr IniKey toolbartxt{"main", "toolbartxt", "0"};
inline constexpr IniKey odbcregflg{"main", "odbcregflg", "0"};
inline constexpr IniKey workdir{"main", "workdir", ""};
inline constexpr IniKey backup{"main", "backup", ""};
inline constexpr IniKey picformat{"main", "picformat", ".jpg"};
inline constexpr IniKey frstflg{"main", "frstflg", "0"};
inline constexpr IniKey savestr1{"main", "savestr1", ""};
inline constexpr IniKey savestr2{"main", "savestr2", ""};
inline constexpr IniKey brno{"main", "brno", ""};
inline constexpr IniKey termno{"main", "termno", ""};
inline constexpr IniKey pbjx{"main", "pbjx", "0630"};
inline constexpr IniKey lxsl{"main", "lxsl", "0"};
inline constexpr IniKey zztq{"main", "zztq", "7"};
inline constexpr IniKey gsdd{"main", "gsdd", "7"};
inline constexpr IniKey gstq{"main", "gstq", "2"};
inline constexpr IniKey jkqx{"main", "jkqx", "3"};
inline constexpr IniKey jktq{"main", "jktq", "30"};
inline constexpr IniKey gpouttax{"main", "gpouttax", "是"};
inline constexpr IniKey xgzq{"main", "xgzq", "否"};
inline constexpr IniKey checker{"tx", "checker", "60"};
inline constexpr IniKey whuizong{"last", "whuizong", ""};
inline constexpr IniKey whbpcpzl{"last", "whbpcpzl", ""};
inline constexpr IniKey wsjhqfxcpzl{"last", "wsjhqfxcpzl", ""};
}  // namespace ini

// All keys above, in the order the template hb.ini holds them.
const std::vector<const IniKey*>& all_ini_keys();

// rt::profile_string("hb.ini", section, key, default), relative to the current folder.
std::string ini_read(const IniKey& k);
// rt::set_profile_string("hb.ini", ...): 1 success, -1 failure.
int ini_write(const IniKey& k, const std::string& value);
