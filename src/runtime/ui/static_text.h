/*
 * Declares a label with click and mouse-move hooks, each as an assignable function and as an empty
 * virtual method. Its two flags record whether the link style is on and whether an explicit
 * accessible text must survive later text changes.
 */
#pragma once

#include <QLabel>
#include <functional>
#include <string>

namespace rt {

class StaticText : public QLabel {
  Q_OBJECT

 public:
  explicit StaticText(QWidget* parent = nullptr, const std::string& name = {});

  std::string text() const;
  void set_text(const std::string& text);
  void set_accessible(const std::string& text);
  void set_link_style(bool on);
  bool link_style() const { return link_; }

  std::function<void()> clicked;
  std::function<void(int flags, int x, int y)> mousemove;
  virtual void ancestor_clicked() {}
  virtual void ancestor_mousemove(int, int, int) {}
  void fire_clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  bool link_ = false;
  bool accessible_set_ = false;
};

}  // namespace rt
