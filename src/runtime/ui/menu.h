#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// One item of a menu tree; items with children become sub-menus.
class Menu {
 public:
  Menu(std::string name, std::string text);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  Menu* add(std::string name, std::string text, std::function<void()> clicked = {});
  Menu* add_separator();
  Menu* item(const std::string& name);
  Menu* find(const std::string& path);
  Menu* parent() const { return parent_; }

  const std::string& name() const { return name_; }
  std::string text() const { return text_; }
  void set_text(const std::string& text);
  void set_enabled(bool on);
  bool enabled() const { return enabled_; }
  void set_visible(bool on);
  bool visible() const { return visible_; }
  void set_icon(const QIcon& icon);
  QIcon icon() const { return icon_; }
  void set_microhelp(const std::string& text) { microhelp_ = text; }
  const std::string& microhelp() const { return microhelp_; }
  void set_toolbar_item(bool on) { toolbar_item_ = on; }  // shown on the frame's tool bar
  bool toolbar_item() const { return toolbar_item_; }
  // The tool bar button's caption; without one it is the text less its mnemonic.
  void set_toolbar_item_text(const std::string& text);
  std::string toolbar_item_text() const;
  // The tool bar button's picture; without one it shows the item's icon.
  void set_toolbar_item_icon(const QIcon& icon) { toolbar_icon_ = icon; }
  QIcon toolbar_item_icon() const { return toolbar_icon_; }
  bool is_separator() const { return separator_; }

  std::function<void()> clicked;
  void click();  // runs the clicked script when the item is enabled

  const std::vector<std::unique_ptr<Menu>>& items() const { return items_; }
  QAction* action() const { return action_; }
  QMenu* submenu() const { return submenu_; }
  void attach(QMenuBar* bar);

 private:
  void ensure_submenu();

  std::string name_;
  std::string text_;
  std::string microhelp_;
  bool enabled_ = true;
  bool visible_ = true;
  bool separator_ = false;
  bool toolbar_item_ = false;
  QIcon icon_;
  QIcon toolbar_icon_;
  Menu* parent_ = nullptr;
  std::vector<std::unique_ptr<Menu>> items_;
  QPointer<QAction> action_;
  QPointer<QMenu> submenu_;
};

}  // namespace rt
