#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

namespace rt {

class SingleLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit SingleLineEdit(QWidget* parent = nullptr, const std::string& name = {});

  std::string text() const;
  void set_text(const std::string& text);
  void set_accessible(const std::string& text);
  void set_password(bool on);
  void set_display_only(bool on);
  void set_limit(int chars);
  // 1-based start, length in characters.
  void select_text(int start1, int length);
  std::string selected_text() const;

  std::function<void()> getfocus;
  std::function<void()> losefocus;
  std::function<void()> modified;
  std::function<void()> help;
  std::function<void(int flags, int x, int y)> mousemove;
  std::function<void()> ue_clicked;

  virtual void ancestor_getfocus() {}
  virtual void ancestor_losefocus() {}
  virtual void ancestor_modified() {}
  virtual void ancestor_help() {}
  virtual void ancestor_mousemove(int, int, int) {}
  virtual void ancestor_ue_clicked() {}

  void fire_getfocus();
  void fire_losefocus();
  void fire_modified();
  void fire_help();
  void fire_ue_clicked();
  void post_ue_clicked();  // queued, after the current event

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void check_modified();
  QString baseline_;
};

}  // namespace rt
