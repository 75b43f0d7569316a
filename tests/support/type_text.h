#pragma once

#include <string>

class QWidget;

namespace testing_support {

// Types UTF-8 text into a widget as key events: ASCII as real keys, other characters as
// text-only key events (QTest::keyClicks cannot send Chinese).
void type_text(QWidget* w, const std::string& utf8);

}  // namespace testing_support

using testing_support::type_text;
