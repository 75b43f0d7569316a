/*
 * Translates between Qt and the runtime's controls: captions and names on the way in, mouse and
 * key events as plain integers on the way out. The functions keep no state between calls;
 * take_change() updates a baseline that its caller owns.
 */
#include "runtime/ui/control_support.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include "runtime/ui/layout_units.h"

namespace rt {

std::string strip_mnemonic(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    // A single marker is dropped, also at the very end, while a pair leaves one and skips the
    // second: "a&&&b" becomes "a&b".
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

void name_control(QWidget* w, const std::string& name) {
  w->setObjectName(QString::fromStdString(name));
}

void set_accessible_text(QWidget* w, const std::string& text) {
  w->setAccessibleName(QString::fromStdString(strip_mnemonic(text)));
}

void set_text_color(QWidget* w, const QColor& color) {
  // The palette is copied, changed and set back, so the other colours stay. Three roles are set
  // because widgets differ in which one they draw text with.
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, color);
  p.setColor(QPalette::Text, color);
  p.setColor(QPalette::ButtonText, color);
  w->setPalette(p);
}

// Flags add up: a left drag with Shift held gives 1 + 4 = 5. buttons() lists what is down during
// the event, so a button just released is not in it.
int mouse_flags(const QMouseEvent* e) {
  int f = 0;
  if (e->buttons() & Qt::LeftButton) f |= 1;
  if (e->buttons() & Qt::RightButton) f |= 2;
  if (e->modifiers() & Qt::ShiftModifier) f |= 4;
  if (e->modifiers() & Qt::ControlModifier) f |= 8;
  if (e->buttons() & Qt::MiddleButton) f |= 16;
  return f;
}

MouseMove mouse_move(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return {mouse_flags(e), pixels_to_units_x(p.x()), pixels_to_units_y(p.y())};
}

void set_caption(QAbstractButton* b, const std::string& text) {
  b->setText(QString::fromStdString(text));
  set_accessible_text(b, text);
}

bool is_click_release(const QWidget* w, const QMouseEvent* e) {
  // button() names the button that was released. The position is relative to the widget, as is
  // rect(), so letting go outside does not count.
  return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

bool take_change(QString& baseline, const QString& now) {
  if (now == baseline) return false;
  baseline = now;
  return true;
}

int key_flags(int qt_modifiers) {
  int f = 0;
  if (qt_modifiers & Qt::ShiftModifier) f |= 1;
  if (qt_modifiers & Qt::ControlModifier) f |= 2;
  return f;
}

// Letters and digits map to their ASCII codes and function keys count up from 112, so F5 gives
// 116. Backtab shares 9 with Tab; only the Shift flag tells them apart.
int virtual_key(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

}  // namespace rt
