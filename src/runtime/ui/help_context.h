#pragma once

#include <string>

class QWidget;

namespace rt {

// Context help as this desktop shows it: a pop-up with the text beside the control that asked
// (the focused control when none is given), closed by a click or a key.
void show_context_help(const std::string& text, QWidget* asking = nullptr);

}  // namespace rt
