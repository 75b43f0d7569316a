/*
 * Declares a label widget that shows a picture by file name and offers its click and mouse-move
 * hooks in two forms, a std::function that can be assigned from outside and a virtual method that
 * does nothing until a subclass overrides it.
 */
#pragma once

#include <QLabel>
#include <functional>
#include <string>

namespace rt {

class Picture : public QLabel {
  Q_OBJECT

 public:
  explicit Picture(QWidget* parent = nullptr, const std::string& name = {});
  // false when the file cannot be read (the picture is then empty).
  bool set_picture_name(const std::string& file);
  const std::string& picture_name() const { return file_; }
  void set_original_size(bool on);
  void set_accessible(const std::string& text);

  std::function<void()> clicked;
  std::function<void(int flags, int x, int y)> mousemove;
  virtual void ancestor_clicked() {}
  virtual void ancestor_mousemove(int, int, int) {}
  void fire_clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  std::string file_;
};

}  // namespace rt
