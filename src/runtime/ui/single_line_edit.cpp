#include "runtime/ui/single_line_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWhatsThis>

#include "runtime/ui/control_support.h"

namespace rt {

SingleLineEdit::SingleLineEdit(QWidget* parent, const std::string& name) : QLineEdit(parent) {
  name_control(this, name);
  setMouseTracking(true);
}

std::string SingleLineEdit::text() const {
  return QLineEdit::text().toStdString();
}

void SingleLineEdit::set_text(const std::string& text) {
  setText(QString::fromStdString(text));
  // A change made by a script is no change of the user's.
  baseline_ = QLineEdit::text();
}

void SingleLineEdit::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void SingleLineEdit::set_password(bool on) {
  setEchoMode(on ? Password : Normal);
}

void SingleLineEdit::set_display_only(bool on) {
  setReadOnly(on);
}

void SingleLineEdit::set_limit(int chars) {
  setMaxLength(chars > 0 ? chars : 32767);
}

void SingleLineEdit::select_text(int start1, int length) {
  if (start1 < 1) start1 = 1;
  setSelection(start1 - 1, length);
}

std::string SingleLineEdit::selected_text() const {
  return selectedText().toStdString();
}

void SingleLineEdit::fire_getfocus() {
  dispatch(getfocus, this, &SingleLineEdit::ancestor_getfocus);
}

void SingleLineEdit::fire_losefocus() {
  dispatch(losefocus, this, &SingleLineEdit::ancestor_losefocus);
}

void SingleLineEdit::fire_modified() {
  dispatch(modified, this, &SingleLineEdit::ancestor_modified);
}

void SingleLineEdit::fire_help() {
  dispatch(help, this, &SingleLineEdit::ancestor_help);
}

void SingleLineEdit::fire_ue_clicked() {
  dispatch(ue_clicked, this, &SingleLineEdit::ancestor_ue_clicked);
}

void SingleLineEdit::post_ue_clicked() {
  QPointer<SingleLineEdit> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self) self->fire_ue_clicked();
      },
      Qt::QueuedConnection);
}

void SingleLineEdit::check_modified() {
  if (take_change(baseline_, QLineEdit::text())) fire_modified();
}

// The title bar's context-help button puts the pointer into what's-this mode; clicking the
// field then asks it for help, as F1 does.
bool SingleLineEdit::event(QEvent* e) {
  if (e->type() == QEvent::QueryWhatsThis) {
    e->accept();
    return true;
  }
  if (e->type() == QEvent::WhatsThis) {
    QWhatsThis::leaveWhatsThisMode();
    e->accept();
    fire_help();
    return true;
  }
  return QLineEdit::event(e);
}

void SingleLineEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  baseline_ = QLineEdit::text();
  fire_getfocus();
}

void SingleLineEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A pop-up menu or a window switch is no leaving of the field.
  if (e->reason() == Qt::PopupFocusReason) return;
  QPointer<SingleLineEdit> self(this);
  check_modified();
  if (self) fire_losefocus();
}

void SingleLineEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    fire_help();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QPointer<SingleLineEdit> self(this);
    check_modified();
    if (!self) return;
  }
  QLineEdit::keyPressEvent(e);
}

void SingleLineEdit::mouseMoveEvent(QMouseEvent* e) {
  QLineEdit::mouseMoveEvent(e);
  dispatch_mousemove(e, mousemove, this, &SingleLineEdit::ancestor_mousemove);
}

}  // namespace rt
