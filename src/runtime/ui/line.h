#pragma once

#include <QColor>
#include <QFrame>
#include <string>

namespace rt {

// A straight line (horizontal when wider than high).
class Line : public QFrame {
  Q_OBJECT

 public:
  explicit Line(QWidget* parent = nullptr, const std::string& name = {});
  void set_color(const QColor& c);
  QColor color() const { return color_; }
  void set_thickness(int pixels);
  int thickness() const { return thickness_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor color_ = Qt::black;
  int thickness_ = 1;
};

}  // namespace rt
