/*
 * Ties a Window object to the Qt host widget it creates and owns, and carries it from construction
 * to a deferred deletion. The registry marks the window open; the host's key, resize and
 * activation events then come in through the private handlers, and timer and resize events act
 * only while open_ is set. Both ways of closing meet in finish_close, which unregisters the
 * window, hands on its return value and ends its modal loop before the object is deleted.
 * Positions and sizes are in layout units outside and in pixels on the widget.
 */
#include "runtime/ui/window.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <cmath>
#include <map>

#include "runtime/core/gui_thread.h"
#include "runtime/ui/application.h"
#include "runtime/ui/event_scope.h"
#include "runtime/ui/host_dialog.h"
#include "runtime/ui/host_main_window.h"
#include "runtime/ui/host_widget.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "runtime/ui/window_registry_internal.h"

namespace rt {

namespace {

unsigned long next_handle = 0x10000;

// Holds QPointers and is a function-local static, so it exists before its first use. Handles count
// up from next_handle and are not given out again after a window is gone.
std::map<unsigned long, QPointer<Window>>& handles() {
  static std::map<unsigned long, QPointer<Window>> h;
  return h;
}

QWidget* make_host(Window* w, WindowKind kind) {
  switch (kind) {
    case WindowKind::MdiFrame:
      return new HostMainWindow(w);
    case WindowKind::Response: {
      auto* d = new HostDialog(w);
      d->setModal(true);
      return d;
    }
    case WindowKind::Popup: {
      auto* p = new HostWidget(w);
      p->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
      return p;
    }
    case WindowKind::Main:
      break;
  }
  return new HostWidget(w);
}

bool button_usable(QPushButton* b) {
  return b && b->isVisible() && b->isEnabled();
}

}  // namespace

Window::Window(std::string class_name, WindowKind kind)
    : class_name_(std::move(class_name)), kind_(kind) {
  assert_gui_thread("Window");
  widget_ = make_host(this, kind);
  widget_->setObjectName(QString::fromStdString(class_name_));
  // The destructor deletes the host, so Qt must not delete it when the widget is closed.
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  // The host itself holds the controls unless a subclass names another widget with set_client.
  client_ = widget_;
  handle_ = next_handle++;
  handles()[handle_] = this;
}

Window::~Window() {
  handles().erase(handle_);
  unregister_open_window(this);
  if (widget_) {
    // While the host is being deleted its children may still ask Window::of for their window; a
    // zero here makes that search pass over this half-destroyed one.
    widget_->setProperty("rt_window", QVariant::fromValue(quintptr(0)));
    delete widget_.data();
  }
}

// Walks from the widget up through its parents. A host whose property is zero does not end the
// walk, so the result can be the window of an outer host.
Window* Window::of(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    QVariant v = p->property("rt_window");
    if (v.isValid()) {
      auto* win = reinterpret_cast<Window*>(v.value<quintptr>());
      if (win) return win;
    }
  }
  return nullptr;
}

Window* Window::from_handle(unsigned long handle) {
  auto it = handles().find(handle);
  return it == handles().end() ? nullptr : it->second.data();
}

void Window::resize_event(int, int, int) {}

void Window::mark_open() {
  open_ = true;
}

void Window::close() {
  if (!open_ || closing_) return;
  if (!closequery()) return;
  finish_close();
}

void Window::close_with_return(const std::string& value) {
  // The flag is set only for the duration of close(): if closequery refuses, a later plain close()
  // must not hand on this value.
  returning_ = true;
  return_string_ = value;
  return_number_ = 0;
  close();
  returning_ = false;
}

void Window::close_with_return(double value) {
  returning_ = true;
  return_string_.clear();
  return_number_ = value;
  close();
  returning_ = false;
}

void Window::force_close() {
  if (!open_ || closing_) return;
  finish_close();
}

void Window::finish_close() {
  // Set before the close event and not cleared again, so that a close() or force_close() called
  // from that event returns at once instead of closing twice.
  closing_ = true;
  close_event();
  // Comes after the close event, so a timer started there is stopped too.
  start_timer(0);
  // Pop-ups live inside their owner's widget: they close with it, before it goes away.
  for (Window* w : open_windows()) {
    if (w != this && w->kind() == WindowKind::Popup && w->widget() && widget_ &&
        w->widget()->parentWidget() == widget_.data())
      w->force_close();
  }
  open_ = false;
  if (widget_) widget_->hide();
  unregister_open_window(this);
  // The value must be stored before the loop quits, because the blocked open_window collects it as
  // soon as exec() returns.
  if (returning_) note_return(this, return_string_, return_number_);
  if (modal_loop_) modal_loop_->quit();
  modal_loop_ = nullptr;
  // Closed from one of its own scripts, the window's widgets, menu and actions may still be
  // on the stack below: destroy it once that script has returned.
  QPointer<Window> self(this);
  const bool from_script = EventScope::active();
  EventScope::after_scripts([self, from_script] {
    if (!self) return;
    self->destroy();
    // Run from the event loop nothing of the window is in use any more; a direct caller may
    // still look at it until control returns there.
    if (from_script)
      delete self.data();
    else
      self->deleteLater();
  });
  // This window is already off the list here, so an empty list means it was the last one. During a
  // halt the registry ends the program itself.
  if (application().quit_on_last_window_closed && open_windows().empty() && !halted())
    QCoreApplication::quit();
}

void Window::set_title(const std::string& title) {
  if (widget_) widget_->setWindowTitle(QString::fromStdString(title));
}

std::string Window::title() const {
  return widget_ ? widget_->windowTitle().toStdString() : "";
}

int Window::x() const {
  return widget_ ? pixels_to_units_x(widget_->x()) : 0;
}
int Window::y() const {
  return widget_ ? pixels_to_units_y(widget_->y()) : 0;
}
int Window::width() const {
  return widget_ ? pixels_to_units_x(widget_->width()) : 0;
}
int Window::height() const {
  return widget_ ? pixels_to_units_y(widget_->height()) : 0;
}

void Window::set_x(int x) {
  move(x, this->y());
}
void Window::set_y(int y) {
  move(this->x(), y);
}
void Window::move(int x, int y) {
  if (widget_) widget_->move(units_x_to_pixels(x), units_y_to_pixels(y));
}
void Window::set_width(int w) {
  resize(w, height());
}
void Window::set_height(int h) {
  resize(width(), h);
}
void Window::resize(int w, int h) {
  if (widget_) widget_->resize(units_x_to_pixels(w), units_y_to_pixels(h));
}

// The wish is recorded even without a widget: open_window reads it after the open event and then
// leaves the window undisplayed.
void Window::set_visible(bool on) {
  hidden_by_script_ = !on;
  if (widget_) widget_->setVisible(on);
}
bool Window::visible() const {
  return widget_ && widget_->isVisible();
}
void Window::set_enabled(bool on) {
  if (widget_) widget_->setEnabled(on);
}

// Zero or a negative number stops the timer; 0.5 gives 500 ms. A second call restarts the same
// QTimer with the new interval.
void Window::start_timer(double seconds) {
  timer_seconds_ = seconds > 0 ? seconds : 0;
  if (timer_seconds_ == 0) {
    if (timer_) timer_->stop();
    return;
  }
  if (!timer_) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] {
      EventScope scope;
      if (open_) timer();
    });
  }
  timer_->start(static_cast<int>(std::lround(timer_seconds_ * 1000.0)));
}

// Queues fn for a later turn of the event loop, so the caller finishes first. If the window has
// closed by then, fn is dropped.
void Window::post(std::function<void()> fn) {
  QPointer<Window> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, fn = std::move(fn)] {
        EventScope scope;
        if (self && self->is_open()) fn();
      },
      Qt::QueuedConnection);
}

void Window::set_redraw(bool on) {
  if (widget_) widget_->setUpdatesEnabled(on);
}

void Window::set_default_button(QPushButton* b) {
  // Qt's default mark is taken from the former button first, so that two buttons do not carry it
  // at once.
  if (default_button_ && default_button_ != b) default_button_->setDefault(false);
  default_button_ = b;
  if (b) {
    b->setAutoDefault(false);
    b->setDefault(true);
  }
}

void Window::set_cancel_button(QPushButton* b) {
  cancel_button_ = b;
}

void Window::set_focus() {
  if (!widget_) return;
  widget_->activateWindow();
  widget_->setFocus(Qt::OtherFocusReason);
}

bool Window::handle_key(QKeyEvent* e) {
  // Ctrl, Alt or Meta with the key leaves it unhandled. Shift is let through, and so is the keypad
  // flag that the numeric Enter key carries.
  if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A missing, hidden or disabled button gives false, which tells the host that the key was
      // not used.
      if (button_usable(default_button_)) {
        default_button_->click();
        return true;
      }
      return false;
    case Qt::Key_Escape:
      if (button_usable(cancel_button_)) {
        cancel_button_->click();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Window::host_resized() {
  if (!open_ || !client_) return;
  int type = 0;
  if (widget_ && widget_->isMaximized()) type = 2;
  // Tested last so that minimized wins: a maximized window that is then minimized can report both
  // states and gets 1, not 2.
  if (widget_ && widget_->isMinimized()) type = 1;
  resize_event(type, pixels_to_units_x(client_->width()), pixels_to_units_y(client_->height()));
}

void Window::host_activated() {
  if (open_) activate();
}

void center_on_screen(Window* w) {
  if (!w || !w->widget()) return;
  QWidget* wid = w->widget();
  int sw = screen_width_pixels(), sh = screen_height_pixels();
  // The frame size counts the title bar and borders. On a 1920 pixel wide screen an 800 pixel
  // frame goes to x = 560; a frame wider than the screen gets a negative x.
  QSize frame = wid->frameGeometry().size();
  wid->move((sw - frame.width()) / 2, (sh - frame.height()) / 2);
}

}  // namespace rt
