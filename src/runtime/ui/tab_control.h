#pragma once

#include <QTabWidget>
#include <functional>
#include <string>

namespace rt {

class TabPage;

class TabControl : public QTabWidget {
  Q_OBJECT
  // On: a click on a tab gives the tab control the focus (off: the focus stays where it was).
  Q_PROPERTY(bool focusOnButtonDown READ focus_on_button_down WRITE set_focus_on_button_down)

 public:
  explicit TabControl(QWidget* parent = nullptr, const std::string& name = {});
  // The page's objectName is name; controls of the page take it as parent.
  QWidget* add_page(const std::string& name, const std::string& text);
  QWidget* page(const std::string& name) const;
  int selected_tab() const { return currentIndex() + 1; }
  void select_tab(int index1) { setCurrentIndex(index1 - 1); }
  // The page at a 1-based index when it is a TabPage, else nullptr.
  TabPage* tab_page(int index1) const;
  // Runs the create event of every TabPage, in page order (after the form is set up).
  void construct_pages();

  bool focus_on_button_down() const;
  void set_focus_on_button_down(bool on);

  // Scripts: selectionchanging returns 1 to keep the old page; indexes are 1-based, 0 = none.
  std::function<int(int old_index, int new_index)> selectionchanging;
  std::function<void(int old_index, int new_index)> selectionchanged;

 private:
  void on_current_changed(int index0);
  int previous_ = 0;
  bool reverting_ = false;
  bool constructed_ = false;
};

}  // namespace rt
