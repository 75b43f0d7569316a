#include "runtime/ui/drop_down_list.h"

#include "runtime/ui/control_support.h"

namespace rt {

DropDownList::DropDownList(QWidget* parent, const std::string& name) : QComboBox(parent) {
  name_control(this, name);
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this](int i) { fire_selectionchanged(i + 1); });
}

int DropDownList::add_item(const std::string& text) {
  addItem(QString::fromStdString(text));
  return count();
}

int DropDownList::insert_item(const std::string& text, int index1) {
  int at = index1 < 1 || index1 > count() ? count() : index1 - 1;
  insertItem(at, QString::fromStdString(text));
  return at + 1;
}

std::string DropDownList::item_text(int index1) const {
  if (index1 < 1 || index1 > count()) return "";
  return itemText(index1 - 1).toStdString();
}

std::string DropDownList::text() const {
  return currentText().toStdString();
}

void DropDownList::set_text(const std::string& text) {
  setCurrentIndex(findText(QString::fromStdString(text), Qt::MatchExactly));
}

int DropDownList::select_item(const std::string& text, int start1) {
  QString t = QString::fromStdString(text);
  for (int i = start1 < 1 ? 0 : start1 - 1; i < count(); ++i) {
    if (itemText(i).startsWith(t)) {
      setCurrentIndex(i);
      return i + 1;
    }
  }
  return -1;
}

int DropDownList::select_item(int index1) {
  if (index1 < 0 || index1 > count()) return -1;
  setCurrentIndex(index1 - 1);
  return index1;
}

void DropDownList::reset() {
  clear();
}

void DropDownList::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void DropDownList::fire_selectionchanged(int index1) {
  dispatch(selectionchanged, this, &DropDownList::ancestor_selectionchanged, index1);
}

}  // namespace rt
