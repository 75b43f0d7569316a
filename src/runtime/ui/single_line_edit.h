#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <functional>
#include <string>

namespace rt {

class SingleLineEdit : public QLineEdit {
  Q_OBJECT
  // For forms: "no automatic horizontal scrolling".
  Q_PROPERTY(bool noAutoHScroll READ no_auto_hscroll WRITE set_no_auto_hscroll)

 public:
  explicit SingleLineEdit(QWidget* parent = nullptr, const std::string& name = {});

  std::string text() const;
  void set_text(const std::string& text);
  void set_accessible(const std::string& text);
  void set_password(bool on);
  void set_display_only(bool on);
  void set_limit(int chars);
  // No automatic horizontal scrolling: the user's input (typed, pasted, dropped, committed by
  // an input method) is taken only as far as the whole text still fits the visible width.
  // Text set by the program is kept whole.
  void set_no_auto_hscroll(bool on);
  bool no_auto_hscroll() const { return no_auto_hscroll_; }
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
  void mouseReleaseEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void check_modified();
  // Width left for the text before the field would scroll.
  int visible_text_width() const;
  bool fits(const QString& text) const;
  // The longest prefix of input that still fits when it replaces [from, to) of the text.
  QString fitting_prefix(const QString& input, int from, int to) const;
  QString fitting_prefix_at_cursor(const QString& input) const;
  void paste_fitting(QClipboard::Mode mode);

  QString baseline_;
  bool no_auto_hscroll_ = false;
};

}  // namespace rt
