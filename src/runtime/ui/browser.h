#pragma once

#include <string>
#include <vector>

namespace rt {

// Opens a link in the user's browser; every call is recorded. With QOVI_TEST set in the
// environment nothing is started.
bool open_url(const std::string& url);
const std::vector<std::string>& opened_urls();
void clear_opened_urls();

}  // namespace rt
