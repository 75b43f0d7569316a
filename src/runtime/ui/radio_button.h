/*
 * Declares a radio button that offers its click and focus events both as assignable functions and
 * as empty virtual methods for subclasses; the fire methods hand the two forms to dispatch
 * together. Text crosses this interface as UTF-8 std::string.
 */
#pragma once

#include <QRadioButton>
#include <functional>
#include <string>

namespace rt {

// Not auto-exclusive: the window marks its group.
class RadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit RadioButton(QWidget* parent = nullptr, const std::string& name = {});

  std::string text() const;
  void set_text(const std::string& text);
  bool checked() const { return isChecked(); }
  void set_checked(bool on) { setChecked(on); }

  std::function<void()> clicked;  // hides QAbstractButton::clicked by name
  std::function<void()> getfocus;
  virtual void ancestor_clicked() {}
  virtual void ancestor_getfocus() {}
  void fire_clicked();
  void fire_getfocus();

 protected:
  void focusInEvent(QFocusEvent* e) override;
};

}  // namespace rt
