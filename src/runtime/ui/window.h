#pragma once

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

class QTimer;
class QEventLoop;
class QKeyEvent;

namespace rt {

enum class WindowKind { Main, MdiFrame, Response, Popup };

// A window of the program: owns its top-level widget and speaks the runtime's events.
class Window : public QObject {
  Q_OBJECT

 public:
  Window(std::string class_name, WindowKind kind);
  ~Window() override;

  const std::string& class_name() const { return class_name_; }
  WindowKind kind() const { return kind_; }
  QWidget* widget() const { return widget_; }
  QWidget* client() const { return client_; }
  unsigned long handle() const { return open_ ? handle_ : 0; }

  // Events; override in the window class. Defaults do nothing.
  virtual void create() {}
  virtual void open() {}
  virtual bool closequery() { return true; }
  virtual void close_event() {}
  virtual void resize_event(int sizetype, int new_width, int new_height);
  virtual void timer() {}
  virtual void activate() {}
  virtual void destroy() {}

  void close();
  // Closes like close(); when the window does close, its opener finds the value in message()
  // (a response window's open_window, or open_for_return).
  void close_with_return(const std::string& value);
  void close_with_return(double value);
  void set_title(const std::string& title);
  std::string title() const;
  int x() const;
  int y() const;
  int width() const;
  int height() const;
  void set_x(int x);
  void set_y(int y);
  void move(int x, int y);
  void set_width(int w);
  void set_height(int h);
  void resize(int w, int h);
  void set_visible(bool on);
  bool visible() const;
  void set_enabled(bool on);
  void start_timer(double seconds);
  double timer_interval() const { return timer_seconds_; }
  void post(std::function<void()> fn);
  void set_redraw(bool on);
  void set_default_button(QPushButton* b);
  QPushButton* default_button() const { return default_button_; }
  void set_cancel_button(QPushButton* b);
  QPushButton* cancel_button() const { return cancel_button_; }
  void set_focus();
  bool is_open() const { return open_; }
  // True when the window's own scripts hid it; the registry then does not display it.
  bool hidden_at_open() const { return hidden_by_script_; }

  // The Window that owns a widget (the widget itself or one of its ancestors); nullptr if none.
  static Window* of(const QWidget* w);
  static Window* from_handle(unsigned long handle);

 protected:
  // For FrameWindow: the widget that holds the controls.
  void set_client(QWidget* c) { client_ = c; }

 private:
  // The registry, the host widgets and the test support reach these through WindowAccess
  // (window_access.h, internal to the runtime); the window classes never call them.
  friend class WindowAccess;
  void mark_open();
  void set_modal_loop(QEventLoop* loop) { modal_loop_ = loop; }
  void force_close();             // close event without asking closequery
  bool handle_key(QKeyEvent* e);  // Enter → default button, Esc → cancel button
  void host_resized();            // forwards the client size as resize_event
  void host_activated();
  void finish_close();

  std::string class_name_;
  WindowKind kind_;
  QPointer<QWidget> widget_;
  QPointer<QWidget> client_;
  unsigned long handle_ = 0;
  bool open_ = false;
  bool closing_ = false;
  bool hidden_by_script_ = false;
  QTimer* timer_ = nullptr;
  double timer_seconds_ = 0;
  QPointer<QPushButton> default_button_;
  QPointer<QPushButton> cancel_button_;
  QEventLoop* modal_loop_ = nullptr;
  bool returning_ = false;
  std::string return_string_;
  double return_number_ = 0;
};

// Puts the window in the middle of the screen.
void center_on_screen(Window* w);

}  // namespace rt
