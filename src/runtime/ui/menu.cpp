/*
 * Builds a tree of menu items, each owning its children and holding a QAction, plus a QMenu once
 * it gets a first child. A triggered action and a direct call both run the script through click().
 * Setters keep their own copy of most values and pass them to the Qt objects, which are held by
 * QPointer and so checked before use.
 */
#include "runtime/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "runtime/ui/event_scope.h"

namespace rt {

Menu::Menu(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {
  action_ = new QAction(QString::fromStdString(text_));
  action_->setObjectName(QString::fromStdString(name_));
  QObject::connect(action_, &QAction::triggered, [this] { click(); });
}

Menu::~Menu() {
  // Children go first, while the sub-menu that shows their actions still exists.
  items_.clear();
  // A menu may go away from inside one of its own items' scripts (an item whose window ends
  // the program): Qt is still delivering that activation, so its objects go once it is done.
  if (submenu_) {
    // Deletion waits for the event loop, so the menu is hidden now rather than left on screen
    // until then.
    submenu_->hide();
    submenu_->deleteLater();
  }
  if (action_) {
    // The connected lambda holds this Menu's address, and the action outlives the Menu until its
    // deferred deletion; a late trigger must not reach click().
    QObject::disconnect(action_, nullptr, nullptr, nullptr);
    action_->deleteLater();
  }
}

Menu* Menu::add(std::string name, std::string text, std::function<void()> clicked_fn) {
  auto m = std::make_unique<Menu>(std::move(name), std::move(text));
  m->parent_ = this;
  m->clicked = std::move(clicked_fn);
  ensure_submenu();
  submenu_->addAction(m->action());
  items_.push_back(std::move(m));
  // The pointer stays valid as items_ grows, because the vector moves only the unique_ptrs.
  return items_.back().get();
}

Menu* Menu::add_separator() {
  auto m = std::make_unique<Menu>("", "-");
  m->parent_ = this;
  m->separator_ = true;
  // The style draws a separator's text beside its line: the "-" stays the item's text only.
  m->action_->setText(QString());
  m->action_->setSeparator(true);
  ensure_submenu();
  submenu_->addAction(m->action());
  items_.push_back(std::move(m));
  return items_.back().get();
}

void Menu::ensure_submenu() {
  if (submenu_) return;
  submenu_ = new QMenu(QString::fromStdString(text_));
  submenu_->setObjectName(QString::fromStdString(name_));
  action_->setMenu(submenu_);
}

Menu* Menu::item(const std::string& name) {
  // Looks at direct children only; with duplicate names the first one added wins.
  for (auto& m : items_)
    if (m->name_ == name) return m.get();
  return nullptr;
}

Menu* Menu::find(const std::string& path) {
  Menu* cur = this;
  size_t start = 0;
  // Walks one level per dotted part: "file.open" looks up "file" here, then "open" among its
  // children. The first part not found ends the walk with null.
  while (cur && start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string part =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    cur = cur->item(part);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return cur;
}

void Menu::set_text(const std::string& text) {
  text_ = text;
  if (action_) action_->setText(QString::fromStdString(text));
  if (submenu_) submenu_->setTitle(QString::fromStdString(text));
}

void Menu::set_enabled(bool on) {
  enabled_ = on;
  if (action_) action_->setEnabled(on);
}

void Menu::set_visible(bool on) {
  visible_ = on;
  if (action_) action_->setVisible(on);
}

void Menu::set_icon(const QIcon& icon) {
  icon_ = icon;
  if (action_) action_->setIcon(icon);
}

void Menu::set_toolbar_item_text(const std::string& text) {
  if (action_) action_->setIconText(QString::fromStdString(text));
}

std::string Menu::toolbar_item_text() const {
  return action_ ? action_->iconText().toStdString() : "";
}

void Menu::click() {
  EventScope scope;
  // A disabled QAction does not trigger, but click() can also be called directly, so the flag is
  // tested here too.
  if (enabled_ && clicked) clicked();
}

void Menu::attach(QMenuBar* bar) {
  // Only the children go on the bar; this item is the unseen root.
  for (auto& m : items_) bar->addAction(m->action());
}

}  // namespace rt
