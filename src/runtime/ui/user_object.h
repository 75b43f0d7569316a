#pragma once

#include <QWidget>
#include <string>

namespace rt {

// A container control.
class UserObject : public QWidget {
  Q_OBJECT

 public:
  explicit UserObject(QWidget* parent = nullptr, const std::string& name = {});
};

}  // namespace rt
