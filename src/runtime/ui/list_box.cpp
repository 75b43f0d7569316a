/*
 * Puts 1-based indexes over QListWidget's 0-based rows and reports selections made by mouse click
 * or key, but not those made through select_item.
 */
#include "runtime/ui/list_box.h"

#include <QKeyEvent>

#include "runtime/ui/control_support.h"

namespace rt {

ListBox::ListBox(QWidget* parent, const std::string& name) : QListWidget(parent) {
  name_control(this, name);
  // itemClicked also comes for the row that is already current, so clicking it again fires again.
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* it) { fire_selectionchanged(row(it) + 1); });
}

int ListBox::add_item(const std::string& text) {
  addItem(QString::fromStdString(text));
  return count();
}

int ListBox::insert_item(const std::string& text, int index1) {
  // An index outside 1..count appends. With three items, index 2 inserts at row 1 and returns 2,
  // while 4 or 0 appends and returns 4.
  int at = index1 < 1 || index1 > count() ? count() : index1 - 1;
  insertItem(at, QString::fromStdString(text));
  return at + 1;
}

std::string ListBox::text(int index1) const {
  if (index1 < 1 || index1 > count()) return "";
  return item(index1 - 1)->text().toStdString();
}

int ListBox::select_item(int index1) {
  if (index1 < 0 || index1 > count()) return -1;
  // Index 0 becomes row -1, which leaves no current item.
  setCurrentRow(index1 - 1);
  return index1;
}

void ListBox::reset() {
  clear();
}

void ListBox::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
  const int before = currentRow();
  QListWidget::keyPressEvent(e);
  if (currentRow() != before && currentRow() >= 0) fire_selectionchanged(currentRow() + 1);
}

void ListBox::fire_selectionchanged(int index1) {
  dispatch(selectionchanged, this, &ListBox::ancestor_selectionchanged, index1);
}

}  // namespace rt
