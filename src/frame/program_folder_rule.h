#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program is installed as QOVI.EXE on Windows and as `qovi` here; these rules turn the
// executable's path into the program folder and name the default backup file in it.

// The path with the first sep + "QOVI.EXE" (found without regard to case) taken out; the
// other characters keep their case. nullopt when the path does not hold that name.
std::optional<std::string> strip_program_name(std::string_view module_path, char sep);

// The program folder: the executable's folder when it is named QOVI.EXE, else the current
// folder, which the host has made the program folder. "/QOVI.EXE" gives "/".
std::string program_folder(std::string_view module_path, const std::string& current_folder);

// The backup file used when [main] backup is empty: "<folder>/qovi.bak", or "/qovi.bak"
// when the folder ends with the separator.
std::string default_backup_path(std::string_view workdir);

// Whether a category name of table hbp may become a folder under the picture folder: a
// name that could lead out of it ("/", "\", "..") gets none.
bool is_picture_folder_name(std::string_view category);
