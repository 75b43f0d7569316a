#pragma once

#include <string>

#include "runtime/ui/user_object.h"

class QLabel;

// A picture of an icon file.
class uo_icon : public rt::UserObject {
  Q_OBJECT

 public:
  explicit uo_icon(QWidget* parent = nullptr, const std::string& name = {});

  // Edge of the square picture in pixels; set before of_loadicon.
  short size = 32;

  // Loads :/qovi/icons/<file>, else the file itself (relative to the current folder).
  // 1 loaded, -1 not found.
  int of_loadicon(const std::string& file);
  // What a screen reader says for the picture.
  void set_accessible(const std::string& text);

  QLabel* label() const { return label_; }

 private:
  QLabel* label_ = nullptr;
};
