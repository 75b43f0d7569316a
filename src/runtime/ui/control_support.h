#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <string>

#include "runtime/ui/event_scope.h"

class QAbstractButton;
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

// Button caption; the accessible name follows it without the mnemonic markers.
void set_caption(QAbstractButton* b, const std::string& text);
// A left-button release inside the widget: how labels and pictures are clicked.
bool is_click_release(const QWidget* w, const QMouseEvent* e);
// Takes the text as the new baseline; true when it differs from the old one.
bool take_change(QString& baseline, const QString& now);

// An event's handler: the window's script when it set one, else the control class's own.
template <class Control, class... Params, class... Args>
void dispatch(const std::function<void(Params...)>& script, Control* self,
              void (Control::*ancestor)(Params...), Args&&... args) {
  EventScope scope;
  if (script)
    script(args...);
  else
    (self->*ancestor)(args...);
}

struct MouseMove {
  int flags;
  int x;  // layout units
  int y;
};
MouseMove mouse_move(const QMouseEvent* e);

// The mousemove event of a control.
template <class Control>
void dispatch_mousemove(const QMouseEvent* e, const std::function<void(int, int, int)>& script,
                        Control* self, void (Control::*ancestor)(int, int, int)) {
  const MouseMove m = mouse_move(e);
  dispatch(script, self, ancestor, m.flags, m.x, m.y);
}

}  // namespace rt
