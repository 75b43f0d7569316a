#pragma once

#include <string>

namespace rt {

// Ini files with the Windows profile semantics: a relative file is resolved against the
// current folder, section and key names match without regard to ASCII case, the first of
// duplicate keys wins, values are read raw (only surrounding spaces and tabs trimmed).
std::string profile_string(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& def);

// Writes key=value, creating the file and the section when missing and keeping every other
// line byte for byte. The file is replaced atomically. 1 on success, -1 on failure (the old
// file is then left as it was).
int set_profile_string(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value);

}  // namespace rt
