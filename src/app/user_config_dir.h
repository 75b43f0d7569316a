#pragma once

#include <string>

// ($XDG_CONFIG_HOME or ~/.config)/qovi, created 0700 when missing; "" when it cannot be made.
std::string user_config_dir();

// Reads a small private file; false when missing or unreadable.
bool read_private_file(const std::string& path, std::string& content);
// Writes a file readable by the user alone (0600), replacing it atomically.
bool write_private_file(const std::string& path, const std::string& content);
