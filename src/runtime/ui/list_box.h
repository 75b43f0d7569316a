#pragma once

#include <QListWidget>
#include <functional>
#include <string>

namespace rt {

// Indexes are 1-based; 0 = none.
class ListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent = nullptr, const std::string& name = {});

  int add_item(const std::string& text);
  int insert_item(const std::string& text, int index1);
  int total_items() const { return count(); }
  std::string text(int index1) const;
  int select_item(int index1);
  int selected_index() const { return currentRow() + 1; }
  void reset();
  void set_accessible(const std::string& text);

  std::function<void(int index)> selectionchanged;
  virtual void ancestor_selectionchanged(int) {}
  void fire_selectionchanged(int index1);

 protected:
  // A selection moved by the keyboard is the user's too; select_item does not fire.
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace rt
