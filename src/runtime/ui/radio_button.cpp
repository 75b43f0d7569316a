/*
 * Implements a radio button that passes clicks and focus gains to dispatch and presents itself to
 * assistive technology as a radio button. Checking one button does not uncheck its siblings, since
 * auto-exclusivity is off. Qt's clicked signal leads to fire_clicked, so mouse, keyboard and
 * accessibility actions share one path.
 */
#include "runtime/ui/radio_button.h"

#include <QAccessibleWidget>
#include <QFocusEvent>

#include "runtime/ui/control_support.h"

namespace rt {

namespace {

// Qt calls a checkable button that is not auto-exclusive a check box; this one is a radio
// button whose group the window keeps.
class RadioButtonAccessible : public QAccessibleWidget {
 public:
  explicit RadioButtonAccessible(RadioButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}

  // QAccessibleWidget knows only general widget states, so the checked and pressed states are
  // added from the button.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    return s;
  }

  QString text(QAccessible::Text t) const override {
    // An accessible name set on the widget wins; only without one does the caption serve as the
    // name.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return QString::fromStdString(strip_mnemonic(button()->text()));
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (!widget()->isEnabled()) return;
    // Both actions go through animateClick, so the button emits its clicked signal and
    // fire_clicked runs as for a real click.
    if (action == toggleAction() || action == pressAction())
      button()->animateClick();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  RadioButton* button() const { return static_cast<RadioButton*>(widget()); }
};

QAccessibleInterface* radio_button_accessible(const QString& class_name, QObject* object) {
  // Returning nullptr lets Qt go on looking, so widgets of other classes keep their own
  // accessibility interface.
  if (class_name != QLatin1String(RadioButton::staticMetaObject.className())) return nullptr;
  return new RadioButtonAccessible(static_cast<RadioButton*>(object));
}

}  // namespace

RadioButton::RadioButton(QWidget* parent, const std::string& name) : QRadioButton(parent) {
  // The static initializer registers the factory once, with the first button built, not once per
  // button.
  static const bool installed = (QAccessible::installFactory(radio_button_accessible), true);
  (void)installed;
  name_control(this, name);
  setAutoExclusive(false);
  connect(this, &QAbstractButton::clicked, this, [this] { fire_clicked(); });
}

std::string RadioButton::text() const {
  return QRadioButton::text().toStdString();
}

void RadioButton::set_text(const std::string& text) {
  set_caption(this, text);
}

void RadioButton::fire_clicked() {
  dispatch(clicked, this, &RadioButton::ancestor_clicked);
}

void RadioButton::fire_getfocus() {
  dispatch(getfocus, this, &RadioButton::ancestor_getfocus);
}

void RadioButton::focusInEvent(QFocusEvent* e) {
  QRadioButton::focusInEvent(e);
  fire_getfocus();
}

}  // namespace rt
