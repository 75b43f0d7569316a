#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Value types as the registry numbers them.
enum class RegistryType : unsigned {
  None = 0,
  String = 1,        // REG_SZ
  ExpandString = 2,  // REG_EXPAND_SZ
  Binary = 3,
  Dword = 4,
  MultiString = 7,
};

struct RegistryValue {
  std::string name;  // "" is the key's default value (written "@")
  unsigned type = 0;
  // String types: the text in UTF-8 without the terminating NUL. Others: the raw bytes
  // (a dword in little-endian order).
  std::string data;
};

struct RegistryKey {
  std::string name;                   // as in the file, e.g. "Software\Classes\mailto"
  std::vector<RegistryValue> values;  // in the order the file holds them
};

struct RegistrySkippedLine {
  int line = 0;  // 1-based
  std::string reason;
};

struct WineRegistryText {
  std::vector<RegistryKey> keys;
  std::vector<RegistrySkippedLine> skipped;  // the first few lines that could not be read
};

// Reads the text of a Wine registry file (system.reg, user.reg): the header line, "[key]"
// lines with their time stamps, "name"=... and @=... values ("string", str(N):"string",
// dword:, hex:, hex(N): with continued lines), option lines ("#time=...") and comments.
// A line it cannot read is skipped and noted; nothing is fatal. Names compare without
// regard to case, as in the registry: a key listed twice is one key, a value named twice
// keeps its first place and takes the later data.
WineRegistryText parse_wine_registry(std::string_view text);

// The same reading, keeping only the key named `key` (the others are read, not stored).
WineRegistryText parse_wine_registry_key(std::string_view text, std::string_view key);

// Registry names compare without regard to ASCII case.
bool same_registry_name(std::string_view a, std::string_view b);

}  // namespace rt
