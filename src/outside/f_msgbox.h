#pragma once

#include <string>

// Show message_text(code) titled title through rt::messagebox. icon: "s" stop sign,
// "ex" exclamation, "in" information (anything else: none). Return the button pressed.
// f_dbmsgbox serves errors, f_msgbox success messages; they look alike.
int f_dbmsgbox(const std::string& title, const std::string& code, const std::string& icon);
int f_msgbox(const std::string& title, const std::string& code, const std::string& icon);

// Shows the context help text of a code ("H00010").
int f_helpmsg(const std::string& code);
