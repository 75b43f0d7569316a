#pragma once

#include <string>

class QWidget;

namespace testing_support {

// Writes the widget as <artifacts>/screenshots/<name>.png; returns the file written ("" on
// failure).
std::string save_screenshot(QWidget* w, const std::string& name);

}  // namespace testing_support

using testing_support::save_screenshot;
