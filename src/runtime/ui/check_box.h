/*
 * A check box with std::string text and replaceable handlers: a window assigns clicked or
 * mousemove, a derived class overrides the ancestor methods, and an ancestor method runs only
 * while the matching script is empty.
 */
#pragma once

#include <QCheckBox>
#include <functional>
#include <string>

namespace rt {

class CheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit CheckBox(QWidget* parent = nullptr, const std::string& name = {});

  std::string text() const;
  void set_text(const std::string& text);
  bool checked() const { return isChecked(); }
  void set_checked(bool on) { setChecked(on); }

  std::function<void()> clicked;  // hides QAbstractButton::clicked by name
  std::function<void(int flags, int x, int y)> mousemove;
  virtual void ancestor_clicked() {}
  virtual void ancestor_mousemove(int, int, int) {}
  void fire_clicked();

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace rt
