#pragma once

#include <string>
#include <vector>

// The text shown for a message code ("E00122" ...); "" for an unknown code.
const char* message_text(const std::string& code);

// Every code the program raises.
const std::vector<std::string>& all_message_codes();
