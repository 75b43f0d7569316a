#pragma once

#include <string>

namespace rt {

// Ini files read as the Windows profile functions read them: a relative file is resolved
// against the current folder; CR LF, LF and a lone CR end a line; section and key names
// match without regard to ASCII case; only the first section of a name counts and the first
// of duplicate keys wins; ";" lines are comments (there are no inline comments); the value
// is trimmed of spaces and tabs and then loses one matching pair of enclosing double or
// single quotes. The default loses its trailing spaces and, the same way, its quotes. A
// file that is not UTF-8 (or only looks like it by chance) is read as GB18030.
std::string profile_string(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& def);

// Writes key=value (the value without its leading blanks), creating the file (0600) and the
// section when missing and keeping every other line byte for byte, the file's encoding and
// its line ends. An existing key keeps its place and its spelling. The file is replaced
// atomically and keeps its mode. 1 on success, -1 on failure, the old file then left as it
// was: a file that cannot be read or is read-only, a section, key or value holding a line
// break.
int set_profile_string(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value);

}  // namespace rt
