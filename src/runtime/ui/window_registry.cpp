#include "runtime/ui/window_registry.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>

#include "runtime/ui/application.h"
#include "runtime/ui/window_access.h"
#include "runtime/ui/window_registry_internal.h"

namespace rt {

namespace {

struct Registry {
  std::map<std::string, WindowFactory> factories;
  std::vector<QPointer<Window>> open;  // oldest first
  std::map<std::string, OpenHook> hooks;
  std::vector<QEventLoop*> loops;
  bool halted = false;
  Message message;
  // Return values of closed response windows, until their open_window call hands them on.
  // Keyed by address only: the window itself is gone by then.
  std::map<const Window*, ReturnValue> returns;
  ReturnValue last_return;
};

Registry& reg() {
  static Registry r;
  return r;
}

// The window that owns a popup: the active window, else the newest non-popup window.
QWidget* popup_owner() {
  if (QWidget* a = QApplication::activeWindow()) {
    if (Window* w = Window::of(a); w && w->is_open()) return w->widget();
  }
  auto& open = reg().open;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (*it && (*it)->kind() != WindowKind::Popup && (*it)->is_open()) return (*it)->widget();
  }
  return nullptr;
}

void bring_forward(QWidget* w) {
  // The offscreen platform cannot raise and says so on every call.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  w->activateWindow();
}

void run_hook(Window* w) {
  auto it = reg().hooks.find(w->class_name());
  if (it == reg().hooks.end()) return;
  OpenHook hook = it->second;
  QPointer<Window> self(w);
  QTimer::singleShot(0, w, [self, hook] {
    if (self && self->is_open()) hook(*self);
  });
}

}  // namespace

void register_window(const std::string& class_name, WindowFactory factory) {
  reg().factories[class_name] = std::move(factory);
}

bool is_registered(const std::string& class_name) {
  return reg().factories.count(class_name) > 0;
}

Window* find_open_window(const std::string& class_name) {
  for (auto& p : reg().open)
    if (p && p->is_open() && p->class_name() == class_name) return p;
  return nullptr;
}

std::vector<Window*> open_windows() {
  std::vector<Window*> out;
  for (auto& p : reg().open)
    if (p && p->is_open()) out.push_back(p);
  return out;
}

Message& message() {
  return reg().message;
}

namespace {

// The response window's value for its opener (nothing when it closed without one).
void take_return(const Window* w) {
  Registry& r = reg();
  r.last_return = {};
  if (auto it = r.returns.find(w); it != r.returns.end()) {
    r.last_return = it->second;
    r.returns.erase(it);
  }
}

}  // namespace

Window* open_window(const std::string& class_name) {
  Registry& r = reg();
  if (r.halted) return nullptr;
  if (Window* w = find_open_window(class_name)) {
    if (QWidget* wid = w->widget()) {
      if (!wid->isVisible()) wid->show();
      bring_forward(wid);
    }
    return w;
  }
  auto f = r.factories.find(class_name);
  if (f == r.factories.end()) return nullptr;
  std::unique_ptr<Window> owned = f->second();
  if (!owned) return nullptr;
  Window* w = owned.release();  // from here on the window deletes itself when it closes
  QPointer<Window> guard(w);
  QWidget* wid = w->widget();
  // A response window gives the activation back to the window it came from.
  const QPointer<QWidget> came_from = QApplication::activeWindow();
  if (w->kind() == WindowKind::Popup) {
    if (QWidget* owner = popup_owner()) {
      Qt::WindowFlags flags = wid->windowFlags();
      wid->setParent(owner, flags);
    }
  }
  if (w->kind() == WindowKind::Response) wid->setWindowModality(Qt::ApplicationModal);
  WindowAccess::mark_open(*w);
  r.open.push_back(w);
  const bool response = w->kind() == WindowKind::Response;
  if (response) r.last_return = {};
  w->create();
  if (!guard || !w->is_open()) {
    if (response) take_return(w);
    return nullptr;
  }
  // A window laid out by its controls has its design size before its open event runs,
  // so that centring and position arithmetic there see the size the user will see.
  if (!wid->testAttribute(Qt::WA_Resized)) wid->adjustSize();
  // As in the original runtime: the open event runs before the window is displayed, and
  // displaying it delivers a resize event, so the window lays itself out for its final size.
  w->open();
  if (!guard || !w->is_open()) {
    if (response) take_return(w);
    return nullptr;
  }
  if (!w->hidden_at_open()) {
    wid->show();
    bring_forward(wid);
    // Pop-ups that the open event displayed stay in front of their owner.
    for (Window* p : open_windows())
      if (p->kind() == WindowKind::Popup && p->widget() && p->widget()->parentWidget() == wid &&
          p->widget()->isVisible())
        bring_forward(p->widget());
  }
  WindowAccess::host_resized(*w);
  run_hook(w);
  if (w->kind() != WindowKind::Response) return w;

  QEventLoop loop;
  WindowAccess::set_modal_loop(*w, &loop);
  r.loops.push_back(&loop);
  if (!r.halted) loop.exec();
  r.loops.erase(std::remove(r.loops.begin(), r.loops.end(), &loop), r.loops.end());
  if (guard) WindowAccess::set_modal_loop(*guard, nullptr);
  take_return(w);
  if (came_from && came_from->isVisible() && !r.halted) bring_forward(came_from);
  return nullptr;
}

Window* open_window_with_parm(const std::string& class_name, const std::string& parm) {
  if (reg().halted) return nullptr;
  reg().message.string_parm = parm;
  return open_window(class_name);
}

ReturnValue open_for_return(const std::string& class_name) {
  reg().last_return = {};
  open_window(class_name);
  return reg().last_return;
}

ReturnValue open_for_return_with_parm(const std::string& class_name, const std::string& parm) {
  if (reg().halted) return {};
  reg().message.string_parm = parm;
  return open_for_return(class_name);
}

void note_return(const Window* w, const std::string& string_parm, double double_parm) {
  Registry& r = reg();
  r.message.string_parm = string_parm;
  r.message.double_parm = double_parm;
  r.returns[w] = {true, string_parm, double_parm};
}

void unregister_open_window(Window* w) {
  auto& open = reg().open;
  open.erase(std::remove_if(open.begin(), open.end(),
                            [w](const QPointer<Window>& p) { return !p || p.data() == w; }),
             open.end());
}

void halt_close() {
  Registry& r = reg();
  if (r.halted) return;
  r.halted = true;
  std::vector<QPointer<Window>> windows(r.open.rbegin(), r.open.rend());
  for (auto& w : windows)
    if (w) WindowAccess::force_close(*w);
  for (QEventLoop* l : r.loops) l->quit();
  // Queued, so that it reaches the main loop once the modal loops have unwound (or ends
  // app.exec() at once when the halt came before it). Tests keep their process running.
  if (application().quit_on_last_window_closed)
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

bool halted() {
  return reg().halted;
}
void reset_halt() {
  reg().halted = false;
}

void set_open_hook(const std::string& class_name, OpenHook hook) {
  reg().hooks[class_name] = std::move(hook);
}

void clear_open_hooks() {
  reg().hooks.clear();
}

}  // namespace rt
