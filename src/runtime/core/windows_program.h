#pragma once

#include <string>

namespace rt {

// Run() of a Windows program by its full Windows path ("C:\Program Files\...\X.EXE"): the file
// is looked up in the Wine prefix (drive_c for C:, names without regard to case) and started
// with wine from PATH, as an argument list, never through a shell. 1 when it was started; -1
// when the file or wine is missing or the start failed.
int run_windows_program(const std::string& windows_path, bool maximized);

// Where a Windows path lies in the Wine prefix ("" when it does not exist there).
std::string windows_path_in_prefix(const std::string& windows_path);

}  // namespace rt
