#include "runtime/ui/frame_window.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "runtime/ui/application.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/menu.h"

namespace rt {

namespace {

// Keeps the MDI client as large as the client area.
class FillFilter : public QObject {
 public:
  FillFilter(QObject* parent, std::function<void()> fill)
      : QObject(parent), fill_(std::move(fill)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) fill_();
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> fill_;
};

// A tool bar button of a menu item: its own picture, and the item's caption, state and click.
// It lives as long as the item's action.
void add_toolbar_button(QToolBar* bar, Menu* item) {
  QAction* source = item->action();
  auto* button = new QAction(source);
  button->setObjectName(source->objectName());
  button->setProperty("rt_toolbar_button", true);
  const QIcon picture = item->toolbar_item_icon();
  auto follow = [button, source, picture] {
    button->setIcon(picture.isNull() ? source->icon() : picture);
    button->setText(source->text());
    button->setIconText(source->iconText());
    button->setEnabled(source->isEnabled());
    button->setVisible(source->isVisible());
  };
  follow();
  QObject::connect(source, &QAction::changed, button, follow);
  QObject::connect(button, &QAction::triggered, source, [source] { source->trigger(); });
  bar->addAction(button);
}

void add_toolbar_items(QToolBar* bar, Menu* m) {
  for (auto& child : m->items()) {
    if (child->toolbar_item() && child->action()) add_toolbar_button(bar, child.get());
    add_toolbar_items(bar, child.get());
  }
}

}  // namespace

FrameWindow::FrameWindow(std::string class_name)
    : Window(std::move(class_name), WindowKind::MdiFrame) {
  main_ = static_cast<QMainWindow*>(widget());
  auto* central = new QWidget(main_);
  central->setObjectName("client");
  main_->setCentralWidget(central);
  mdi_ = new QMdiArea(central);
  mdi_->setObjectName("mdi_1");
  mdi_->setGeometry(central->rect());
  fill_filter_ = new FillFilter(this, [this] { fill_mdi(); });
  central->installEventFilter(fill_filter_);
  set_client(central);

  toolbar_ = main_->addToolBar(QString::fromStdString(application().toolbar_frame_title));
  toolbar_->setObjectName("toolbar");
  toolbar_->setMovable(false);
  apply_toolbar_style();
  connect(&application(), &Application::toolbar_text_changed, this,
          [this] { apply_toolbar_style(); });

  microhelp_ = new QLabel(QString::fromStdString(application().microhelp_default));
  microhelp_->setObjectName("microhelp");
  main_->statusBar()->addWidget(microhelp_, 1);
  main_->statusBar()->setSizeGripEnabled(false);
}

FrameWindow::~FrameWindow() {
  // The widget outlives this part of the object; it must no longer call back.
  if (client()) client()->removeEventFilter(fill_filter_);
  menu_ = nullptr;
}

void FrameWindow::apply_toolbar_style() {
  if (!toolbar_) return;
  toolbar_->setToolButtonStyle(application().toolbar_text ? Qt::ToolButtonTextUnderIcon
                                                          : Qt::ToolButtonIconOnly);
}

void FrameWindow::fill_mdi() {
  if (auto_fill_ && mdi_ && client()) mdi_->setGeometry(client()->rect());
}

void FrameWindow::set_mdi_auto_fill(bool on) {
  auto_fill_ = on;
  fill_mdi();
}

void FrameWindow::set_microhelp(const std::string& text) {
  if (microhelp_) microhelp_->setText(QString::fromStdString(text));
}

std::string FrameWindow::microhelp() const {
  return microhelp_ ? microhelp_->text().toStdString() : "";
}

void FrameWindow::set_menu(Menu* menu) {
  menu_ = menu;
  main_->menuBar()->clear();
  for (QAction* a : toolbar_->actions())
    if (a->property("rt_toolbar_button").toBool()) delete a;
  toolbar_->clear();
  if (!menu) return;
  menu->attach(main_->menuBar());
  add_toolbar_items(toolbar_, menu);
  // MicroHelp of the hovered item, back to the default when the menu closes.
  std::function<void(Menu*)> wire = [&](Menu* m) {
    for (auto& child : m->items()) {
      if (QAction* a = child->action(); a && !child->is_separator()) {
        std::string help = child->microhelp();
        connect(a, &QAction::hovered, this, [this, help] {
          if (!help.empty()) set_microhelp(help);
        });
      }
      if (QMenu* sub = child->submenu())
        connect(sub, &QMenu::aboutToHide, this,
                [this] { set_microhelp(application().microhelp_default); });
      wire(child.get());
    }
  };
  wire(menu);
}

void FrameWindow::set_toolbar_visible(bool on) {
  toolbar_wanted_ = on;
  toolbar_->setVisible(on);
}

bool FrameWindow::toolbar_visible() const {
  return toolbar_wanted_ && !toolbar_->isHidden();
}

int FrameWindow::workspace_x() const {
  return pixels_to_units_x(client()->x());
}
int FrameWindow::workspace_y() const {
  return pixels_to_units_y(client()->y());
}
int FrameWindow::workspace_width() const {
  return pixels_to_units_x(client()->width());
}
int FrameWindow::workspace_height() const {
  return pixels_to_units_y(client()->height());
}

}  // namespace rt
