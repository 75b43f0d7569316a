#include "runtime/ui/multi_line_edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "runtime/ui/control_support.h"
#include "runtime/ui/layout_units.h"

namespace rt {

MultiLineEdit::MultiLineEdit(QWidget* parent, const std::string& name) : QPlainTextEdit(parent) {
  name_control(this, name);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

std::string MultiLineEdit::text() const {
  return toPlainText().toStdString();
}

void MultiLineEdit::set_text(const std::string& text) {
  setPlainText(QString::fromStdString(text));
  baseline_ = toPlainText();
}

void MultiLineEdit::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void MultiLineEdit::set_display_only(bool on) {
  setReadOnly(on);
}

void MultiLineEdit::fire_modified() {
  if (modified)
    modified();
  else
    ancestor_modified();
}

void MultiLineEdit::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  baseline_ = toPlainText();
}

void MultiLineEdit::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  if (e->reason() == Qt::PopupFocusReason || toPlainText() == baseline_) return;
  baseline_ = toPlainText();
  fire_modified();
}

void MultiLineEdit::mouseMoveEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseMoveEvent(e);
  QPoint p = e->position().toPoint();
  int f = mouse_flags(e), x = pixels_to_units_x(p.x()), y = pixels_to_units_y(p.y());
  if (mousemove)
    mousemove(f, x, y);
  else
    ancestor_mousemove(f, x, y);
}

}  // namespace rt
