/*
 * Implements a text field that reports focus, change, help and mouse events through dispatch and
 * can refuse input that would make it scroll. Changes are judged against baseline_, which is
 * renewed on focus gain and by set_text, and checked on Enter and on leaving the field. With
 * no_auto_hscroll_ set, typing, pasting, dropping and input-method commits are each intercepted
 * before QLineEdit sees them and cut to what fits. Input that fits whole mostly goes on to
 * QLineEdit unchanged, so its normal handling applies.
 */
#include "runtime/ui/single_line_edit.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QWhatsThis>
#include <algorithm>

#include "runtime/ui/control_support.h"

namespace rt {

SingleLineEdit::SingleLineEdit(QWidget* parent, const std::string& name) : QLineEdit(parent) {
  name_control(this, name);
  // Without tracking, Qt sends move events only while a button is held, and mousemove would miss
  // plain hovering.
  setMouseTracking(true);
}

std::string SingleLineEdit::text() const {
  return QLineEdit::text().toStdString();
}

void SingleLineEdit::set_text(const std::string& text) {
  // The baseline is read back from the field, not taken from the argument, because setText cuts
  // the text to the maximum length.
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
  // Zero or a negative limit restores QLineEdit's default maximum of 32767.
  setMaxLength(chars > 0 ? chars : 32767);
}

void SingleLineEdit::set_no_auto_hscroll(bool on) {
  no_auto_hscroll_ = on;
}

int SingleLineEdit::visible_text_width() const {
  QStyleOptionFrame opt;
  initStyleOption(&opt);
  QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
  r = r.marginsRemoved(textMargins());
  constexpr int kHorizontalMargin = 2;  // the line edit's own inner margin on each side
  // With a contents rectangle 100 pixels wide and no text margins, 96 remain for the text.
  return r.width() - 2 * kHorizontalMargin;
}

bool SingleLineEdit::fits(const QString& text) const {
  QString shown = text;
  // Masked modes are measured by what is drawn, one mask character for each character of the text.
  if (echoMode() == Password || echoMode() == PasswordEchoOnEdit) {
    const int mask = style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this);
    shown = QString(text.size(), QChar(mask));
  } else if (echoMode() == NoEcho) {
    // Nothing is drawn in this mode, so no text can be too wide.
    return true;
  }
  // Measured as the line edit lays its text out, with the pixel of the cursor after it.
  QTextLayout layout(shown, font());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // A text 95.5 pixels wide needs 96.5 and is refused where 96 are available.
  const qreal used = (line.isValid() ? line.naturalTextWidth() : 0) + 1;
  return used <= visible_text_width();
}

QString SingleLineEdit::fitting_prefix(const QString& input, int from, int to) const {
  const QString current = QLineEdit::text();
  const QString head = current.left(from);
  const QString tail = current.mid(to);
  if (fits(head + input + tail)) return input;
  // Whole characters only: never split a surrogate pair.
  int lo = 0, hi = static_cast<int>(input.size());
  // Binary search for the longest prefix that fits, relying on longer text being wider. mid is
  // rounded up so that lo = mid makes progress: with lo 3 and hi 4, mid is 4, while rounding down
  // would give 3 again and never end. If not even one character fits, lo stays 0.
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (fits(head + input.left(mid) + tail))
      lo = mid;
    else
      hi = mid - 1;
  }
  if (lo > 0 && lo < input.size() && input.at(lo - 1).isHighSurrogate()) --lo;
  return input.left(lo);
}

QString SingleLineEdit::fitting_prefix_at_cursor(const QString& input) const {
  // Inserting replaces the selection, so the selected text must not count towards the width.
  if (hasSelectedText()) {
    const int start = selectionStart();
    return fitting_prefix(input, start, start + static_cast<int>(selectedText().size()));
  }
  return fitting_prefix(input, cursorPosition(), cursorPosition());
}

void SingleLineEdit::paste_fitting(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  QString clip = QApplication::clipboard()->text(mode);
  // One line only, as the line edit itself would take it.
  const qsizetype nl = clip.indexOf(QRegularExpression("[\\r\\n]"));
  if (nl >= 0) clip.truncate(nl);
  const QString part = fitting_prefix_at_cursor(clip);
  // An empty part goes on to insert only when there is a selection, which insert then removes.
  if (part.isEmpty() && !hasSelectedText()) return;
  insert(part);  // replaces the selection, one undo step
}

void SingleLineEdit::select_text(int start1, int length) {
  // Qt counts from 0: start 3 becomes index 2, and a start below 1 is taken as 1.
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
  // The field may be destroyed before the queued call runs; the guarded pointer is then null and
  // nothing is fired.
  QPointer<SingleLineEdit> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self) self->fire_ue_clicked();
      },
      Qt::QueuedConnection);
}

void SingleLineEdit::check_modified() {
  // A handler run from here may delete the field, so both callers hold a QPointer and test it
  // before touching the field again.
  if (take_change(baseline_, QLineEdit::text())) fire_modified();
}

// The title bar's context-help button puts the pointer into what's-this mode; clicking the
// field then asks it for help, as F1 does.
bool SingleLineEdit::event(QEvent* e) {
  // Accepting the query tells Qt that the field has help to offer, although no what's-this text is
  // set on it.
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
  // Later checks compare with the text as it stood on entry.
  baseline_ = QLineEdit::text();
  fire_getfocus();
}

void SingleLineEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A pop-up menu or a window switch is no leaving of the field.
  if (e->reason() == Qt::PopupFocusReason) return;
  QPointer<SingleLineEdit> self(this);
  // The modified event comes before losefocus, so a handler for leaving the field finds the change
  // already reported.
  check_modified();
  if (self) fire_losefocus();
}

void SingleLineEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    fire_help();
    return;
  }
  if (no_auto_hscroll_ && !isReadOnly()) {
    if (e->matches(QKeySequence::Paste)) {
      paste_fitting(QClipboard::Clipboard);
      e->accept();
      return;
    }
    const QString typed = e->text();
    // Keys such as Backspace carry unprintable text, and Ctrl or Meta combinations are commands;
    // neither is measured, and both go on to the base class.
    const bool inserts = !typed.isEmpty() && typed.at(0).isPrint() &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (inserts) {
      const QString part = fitting_prefix_at_cursor(typed);
      // Only input that must be cut is handled here. If nothing of it fits, insert is not called
      // and a selection stays as it is.
      if (part.size() != typed.size()) {
        if (!part.isEmpty()) insert(part);
        e->accept();
        return;  // what does not fit is refused
      }
    }
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QPointer<SingleLineEdit> self(this);
    // Runs before the base class emits returnPressed, so a change is reported ahead of whatever
    // Enter triggers.
    check_modified();
    if (!self) return;
  }
  QLineEdit::keyPressEvent(e);
}

void SingleLineEdit::mouseReleaseEvent(QMouseEvent* e) {
  // The middle button pastes the selection on X11.
  if (no_auto_hscroll_ && e->button() == Qt::MiddleButton &&
      QApplication::clipboard()->supportsSelection() && !isReadOnly()) {
    // paste_fitting measures and inserts at the cursor, so the cursor has to move to the clicked
    // place first.
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    paste_fitting(QClipboard::Selection);
    e->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(e);
}

void SingleLineEdit::inputMethodEvent(QInputMethodEvent* e) {
  // Composition text that is not yet committed does not change the field's content, so only
  // commits are measured.
  if (!no_auto_hscroll_ || e->commitString().isEmpty() || isReadOnly()) {
    QLineEdit::inputMethodEvent(e);
    return;
  }
  int from = hasSelectedText() ? selectionStart() : cursorPosition();
  int to = hasSelectedText() ? from + static_cast<int>(selectedText().size()) : from;
  // An input method may name its own range relative to the cursor: with the cursor at 5, start -2
  // and length 2, the commit replaces [3, 5). Clamping keeps the range inside the text.
  if (e->replacementLength() > 0 || e->replacementStart() != 0) {
    from = std::clamp(cursorPosition() + e->replacementStart(), 0,
                      static_cast<int>(QLineEdit::text().size()));
    to =
        std::clamp(from + e->replacementLength(), from, static_cast<int>(QLineEdit::text().size()));
  }
  const QString part = fitting_prefix(e->commitString(), from, to);
  if (part.size() == e->commitString().size()) {
    QLineEdit::inputMethodEvent(e);
    return;
  }
  // The shortened commit keeps the composition text, attributes and replacement range of the
  // original event.
  QInputMethodEvent cut(e->preeditString(), e->attributes());
  cut.setCommitString(part, e->replacementStart(), e->replacementLength());
  QLineEdit::inputMethodEvent(&cut);
  e->accept();
}

void SingleLineEdit::dropEvent(QDropEvent* e) {
  if (!no_auto_hscroll_ || isReadOnly() || !e->mimeData()->hasText()) {
    QLineEdit::dropEvent(e);
    return;
  }
  const QString dropped = e->mimeData()->text();
  int at = cursorPositionAt(e->position().toPoint());
  // A move inside the field takes the dragged text out first.
  const bool inside = e->source() == this && e->dropAction() == Qt::MoveAction;
  // rest stands for the text as it will be when the dropped part goes in.
  QString rest = QLineEdit::text();
  if (inside && hasSelectedText()) {
    const int start = selectionStart();
    const int len = static_cast<int>(selectedText().size());
    rest.remove(start, len);
    // Taking out the dragged text shifts later positions: in "abcdef" with "bc" selected, a drop
    // at 5 becomes 3 in "adef", still just before the f. A drop within the selection lands at its
    // start.
    if (at > start) at = std::max(start, at - len);
  }
  // fitting_prefix measures against the field's present text, which may still hold the dragged
  // part, so the cut is made here against rest, from the end.
  QString part = dropped;
  while (!part.isEmpty() && !fits(rest.left(at) + part + rest.mid(at))) part.chop(1);
  if (part.size() == dropped.size()) {
    QLineEdit::dropEvent(e);
    return;
  }
  if (part.isEmpty()) {
    e->ignore();
    return;
  }
  // QDropEvent keeps only a pointer to the data, so cut has to outlive the base class call.
  QMimeData cut;
  cut.setText(part);
  QDropEvent forwarded(e->position(), e->possibleActions(), &cut, e->buttons(), e->modifiers());
  forwarded.setDropAction(e->dropAction());
  QLineEdit::dropEvent(&forwarded);
  // The drag source learns the outcome from e, so the result of the forwarded event is copied
  // back.
  e->setDropAction(forwarded.dropAction());
  e->setAccepted(forwarded.isAccepted());
}

void SingleLineEdit::contextMenuEvent(QContextMenuEvent* e) {
  if (!no_auto_hscroll_) {
    QLineEdit::contextMenuEvent(e);
    return;
  }
  QPointer<QMenu> menu = createStandardContextMenu();
  // The standard menu's paste: named "edit-paste" by newer Qt, known by its caption before.
  const QString paste_caption = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    // The caption may carry its shortcut after a tab; only the part before the tab is compared.
    if (action->objectName() != "edit-paste" && action->text().section('\t', 0, 0) != paste_caption)
      continue;
    // Left connected, the standard slot would paste the whole clipboard besides the fitted part.
    action->disconnect(this);
    connect(action, &QAction::triggered, this, [this] { paste_fitting(QClipboard::Clipboard); });
  }
  // popup returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

void SingleLineEdit::mouseMoveEvent(QMouseEvent* e) {
  QLineEdit::mouseMoveEvent(e);
  dispatch_mousemove(e, mousemove, this, &SingleLineEdit::ancestor_mousemove);
}

}  // namespace rt
