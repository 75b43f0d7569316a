#pragma once

#include <QWidget>

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QResizeEvent;

namespace rt {

class Window;

// What the host widgets do with their events.
void host_attach(QWidget* host, Window* w);
Window* host_window(const QWidget* host);
void host_close_event(Window* w, QCloseEvent* e);
void host_resize_event(Window* w);
void host_change_event(Window* w, QEvent* e);
bool host_key_event(Window* w, QKeyEvent* e);

// A top-level widget of a Window: hands its events to the Window.
template <class Base>
class Host : public Base {
 public:
  explicit Host(Window* w) { host_attach(this, w); }
  Window* window_object() const { return host_window(this); }

 protected:
  void closeEvent(QCloseEvent* e) override { host_close_event(window_object(), e); }
  void resizeEvent(QResizeEvent* e) override {
    Base::resizeEvent(e);
    host_resize_event(window_object());
  }
  void changeEvent(QEvent* e) override {
    Base::changeEvent(e);
    host_change_event(window_object(), e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!host_key_event(window_object(), e)) Base::keyPressEvent(e);
  }
};

}  // namespace rt
