#pragma once

#include <QPointer>
#include <string>

#include "runtime/ui/window.h"

class QMdiArea;
class QMainWindow;
class QToolBar;
class QLabel;

namespace rt {

class Menu;

// An MDI frame: menu bar, tool bar, MDI client and a MicroHelp line.
class FrameWindow : public Window {
  Q_OBJECT

 public:
  explicit FrameWindow(std::string class_name);
  ~FrameWindow() override;

  QMdiArea* mdi_client() const { return mdi_; }
  QToolBar* toolbar() const { return toolbar_; }
  void set_microhelp(const std::string& text);
  std::string microhelp() const;
  void set_menu(Menu* menu);
  Menu* menu() const { return menu_; }
  void set_toolbar_visible(bool on);
  bool toolbar_visible() const;
  // The MDI client fills the client area unless the window places it itself.
  void set_mdi_auto_fill(bool on);

  int workspace_x() const;
  int workspace_y() const;
  int workspace_width() const;
  int workspace_height() const;

 private:
  void apply_toolbar_style();
  void fill_mdi();

  QMainWindow* main_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QLabel* microhelp_ = nullptr;
  QObject* fill_filter_ = nullptr;
  Menu* menu_ = nullptr;
  bool toolbar_wanted_ = true;
  bool auto_fill_ = true;
};

}  // namespace rt
