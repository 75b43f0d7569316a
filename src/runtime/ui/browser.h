#pragma once

#include <string>
#include <vector>

namespace rt {

// Opens a link in the user's browser: xdg-open with the link as its one argument (no shell),
// or the desktop's own opener where xdg-open is missing. Every call is recorded. With
// QOVI_TEST set in the environment nothing is started, unless a test named the opener.
bool open_url(const std::string& url);
const std::vector<std::string>& opened_urls();
void clear_opened_urls();

// Tests: the program started in place of xdg-open ("" restores it).
void set_url_opener(const std::string& program);

}  // namespace rt
