#pragma once

#include <QColor>
#include <string>

class QWidget;
class QMouseEvent;

namespace rt {

// Caption text without its mnemonic markers ("确定(&O)" → "确定(O)", "&&" → "&").
std::string strip_mnemonic(const std::string& caption);
// objectName = control name.
void name_control(QWidget* w, const std::string& name);
// The accessible name a person sees.
void set_accessible_text(QWidget* w, const std::string& text);
void set_text_color(QWidget* w, const QColor& color);
// The runtime's mouse flags (1 left, 2 right, 4 shift, 8 control, 16 middle).
int mouse_flags(const QMouseEvent* e);
// The runtime's key flags (1 shift, 2 control).
int key_flags(int qt_modifiers);
// Windows virtual-key code for a Qt key (0 when it has none).
int virtual_key(int qt_key);

}  // namespace rt
