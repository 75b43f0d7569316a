#pragma once

#include <QComboBox>
#include <functional>
#include <string>

namespace rt {

// A drop-down list that is not editable. Indexes are 1-based; 0 = none.
class DropDownList : public QComboBox {
  Q_OBJECT

 public:
  explicit DropDownList(QWidget* parent = nullptr, const std::string& name = {});

  int add_item(const std::string& text);
  int insert_item(const std::string& text, int index1);
  std::string item_text(int index1) const;
  int total_items() const { return count(); }
  std::string text() const;
  void set_text(const std::string& text);  // selects the matching item
  // Finds the first item from start1 that begins with text and selects it; its index or -1.
  int select_item(const std::string& text, int start1);
  int select_item(int index1);
  int selected_index() const { return currentIndex() + 1; }
  void reset();
  void set_accessible(const std::string& text);

  std::function<void(int index)> selectionchanged;
  virtual void ancestor_selectionchanged(int) {}
  void fire_selectionchanged(int index1);
};

}  // namespace rt
