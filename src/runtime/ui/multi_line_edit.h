/*
 * Declares a plain-text editor whose modified and mousemove events can be handled by a callback or
 * by overriding the matching ancestor_ method.
 */
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

namespace rt {

class MultiLineEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MultiLineEdit(QWidget* parent = nullptr, const std::string& name = {});

  std::string text() const;
  void set_text(const std::string& text);
  void set_accessible(const std::string& text);
  void set_display_only(bool on);

  std::function<void()> modified;
  std::function<void(int flags, int x, int y)> mousemove;
  virtual void ancestor_modified() {}
  virtual void ancestor_mousemove(int, int, int) {}
  void fire_modified();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  // The text that focusOutEvent compares against, taken on gaining focus and again by set_text.
  QString baseline_;
};

}  // namespace rt
