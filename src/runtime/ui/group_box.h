/*
 * Declares a group box that takes its name at construction and exchanges its title as std::string.
 */
#pragma once

#include <QGroupBox>
#include <string>

namespace rt {

class GroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit GroupBox(QWidget* parent = nullptr, const std::string& name = {});
  std::string text() const;
  void set_text(const std::string& text);
};

}  // namespace rt
