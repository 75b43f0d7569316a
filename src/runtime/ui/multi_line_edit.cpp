/*
 * A text editor that reports a modification when focus leaves, not at each keystroke, by comparing
 * the text with baseline_.
 */
#include "runtime/ui/multi_line_edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "runtime/ui/control_support.h"

namespace rt {

MultiLineEdit::MultiLineEdit(QWidget* parent, const std::string& name) : QPlainTextEdit(parent) {
  name_control(this, name);
  setMouseTracking(true);
  // Mouse events of a scroll area arrive at its viewport, which needs tracking itself to report
  // moves with no button held.
  viewport()->setMouseTracking(true);
}

std::string MultiLineEdit::text() const {
  return toPlainText().toStdString();
}

void MultiLineEdit::set_text(const std::string& text) {
  setPlainText(QString::fromStdString(text));
  // Text set by code becomes the new baseline, so it does not count as an edit. It is read back
  // because the editor normalises line ends.
  baseline_ = toPlainText();
}

void MultiLineEdit::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void MultiLineEdit::set_display_only(bool on) {
  setReadOnly(on);
}

void MultiLineEdit::fire_modified() {
  dispatch(modified, this, &MultiLineEdit::ancestor_modified);
}

void MultiLineEdit::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  baseline_ = toPlainText();
}

void MultiLineEdit::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  // Opening a popup, such as the context menu, does not count as leaving the field.
  if (e->reason() == Qt::PopupFocusReason) return;
  if (take_change(baseline_, toPlainText())) fire_modified();
}

void MultiLineEdit::mouseMoveEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseMoveEvent(e);
  dispatch_mousemove(e, mousemove, this, &MultiLineEdit::ancestor_mousemove);
}

}  // namespace rt
