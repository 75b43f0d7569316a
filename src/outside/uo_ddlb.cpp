/*
 * A drop-down list that puts entries typed by the user last.
 */
#include "outside/uo_ddlb.h"

uo_ddlb::uo_ddlb(QWidget* parent, const std::string& name) : rt::DropDownList(parent, name) {
  setInsertPolicy(QComboBox::InsertAtBottom);
}
