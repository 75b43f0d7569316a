/*
 * A push button with std::string text whose click, key and mouse events can be scripted. Each
 * event has a function the window may assign and a virtual ancestor method that runs when none is
 * assigned; the fire methods start that choice.
 */
#pragma once

#include <QPushButton>
#include <functional>
#include <string>

namespace rt {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CommandButton(QWidget* parent = nullptr, const std::string& name = {});

  std::string text() const;
  void set_text(const std::string& text);

  // Hides QAbstractButton::clicked by name; connect to &QAbstractButton::clicked for the signal.
  std::function<void()> clicked;
  std::function<void(int key, int flags)> ue_keydown;
  std::function<void(int flags, int x, int y)> mousemove;
  virtual void ancestor_clicked() {}
  virtual void ancestor_ue_keydown(int, int) {}
  virtual void ancestor_mousemove(int, int, int) {}
  void fire_clicked();
  void fire_ue_keydown(int key, int flags);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace rt
