#include "runtime/ui/edit_mask.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <cctype>

#include "runtime/ui/control_support.h"

namespace rt {

namespace {

// A date mask ("yyyymmdd", "yyyy-mm-dd"): only y, m and d and the separators between them.
bool is_date_mask(const std::string& mask) {
  bool field = false;
  for (char c : mask) {
    if (c == 'y' || c == 'm' || c == 'd')
      field = true;
    else if (std::isalnum(static_cast<unsigned char>(c)) || c == '#' || c == '!' || c == '^')
      return false;
  }
  return field;
}

// The runtime's mask characters in Qt's input-mask language.
QString qt_mask(const std::string& mask) {
  const bool date = is_date_mask(mask);
  QString out;
  for (char c : mask) {
    if (date && (c == 'y' || c == 'm' || c == 'd')) {
      out += '9';
      continue;
    }
    switch (c) {
      case '#':
        out += '9';
        break;
      case '!':
        out += ">X<";
        break;
      case '^':
        out += "<X>";
        break;
      case 'a':
        out += 'N';
        break;
      case 'x':
        out += 'X';
        break;
      default:
        if (QString("9><!NnXxAaHhBb0Dd#\\[]{}").contains(QChar(c))) out += '\\';
        out += QChar(c);
    }
  }
  return out;
}

}  // namespace

EditMask::EditMask(QWidget* parent, const std::string& name) : QLineEdit(parent) {
  name_control(this, name);
}

void EditMask::set_mask(const std::string& mask) {
  mask_ = mask;
  setInputMask(mask.empty() ? QString() : qt_mask(mask));
}

std::string EditMask::text() const {
  return QLineEdit::text().toStdString();
}

void EditMask::set_text(const std::string& text) {
  setText(QString::fromStdString(text));
  baseline_ = QLineEdit::text();
}

void EditMask::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void EditMask::fire_modified() {
  dispatch(modified, this, &EditMask::ancestor_modified);
}

void EditMask::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  baseline_ = QLineEdit::text();
}

void EditMask::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (e->reason() == Qt::PopupFocusReason) return;
  if (take_change(baseline_, QLineEdit::text())) fire_modified();
}

void EditMask::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      take_change(baseline_, QLineEdit::text()))
    fire_modified();
  QLineEdit::keyPressEvent(e);
}

}  // namespace rt
