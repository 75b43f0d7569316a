#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

namespace rt {

// An edit with the runtime's mask ("##" digits, "!" capitals, "a" letters or digits, others
// literal; a date mask such as "yyyymmdd" takes a digit for each of y, m and d).
class EditMask : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditMask(QWidget* parent = nullptr, const std::string& name = {});

  void set_mask(const std::string& mask);
  const std::string& mask() const { return mask_; }
  std::string text() const;
  void set_text(const std::string& text);
  void set_accessible(const std::string& text);
  void set_display_only(bool on) { setReadOnly(on); }

  std::function<void()> modified;
  virtual void ancestor_modified() {}
  void fire_modified();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::string mask_;
  QString baseline_;
};

}  // namespace rt
