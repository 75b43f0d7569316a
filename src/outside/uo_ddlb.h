#pragma once

#include <string>

#include "runtime/ui/drop_down_list.h"

// The program's drop-down list: not sorted, items in the order the window adds them.
class uo_ddlb : public rt::DropDownList {
  Q_OBJECT

 public:
  explicit uo_ddlb(QWidget* parent = nullptr, const std::string& name = {});
};
