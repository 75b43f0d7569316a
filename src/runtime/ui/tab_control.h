#pragma once

#include <QTabWidget>
#include <string>

namespace rt {

class TabControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit TabControl(QWidget* parent = nullptr, const std::string& name = {});
  // The page's objectName is name; controls of the page take it as parent.
  QWidget* add_page(const std::string& name, const std::string& text);
  QWidget* page(const std::string& name) const;
  int selected_tab() const { return currentIndex() + 1; }
  void select_tab(int index1) { setCurrentIndex(index1 - 1); }
};

}  // namespace rt
