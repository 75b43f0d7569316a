#pragma once

#include <string>

#include "runtime/ui/edit_mask.h"

// A date field: the edit mask "yyyymmdd" in Tahoma (a CJK face where Tahoma is missing).
class uo_emdate : public rt::EditMask {
  Q_OBJECT

 public:
  explicit uo_emdate(QWidget* parent = nullptr, const std::string& name = {});
};
