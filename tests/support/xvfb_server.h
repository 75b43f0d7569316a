#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <optional>
#include <string>

namespace testing_support {

// A private Xvfb server for a test suite, with one connection to it.
class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server with one screen such as "1024x768x24" and connects to it; false when
  // Xvfb is missing or gives no display within seconds.
  bool start(const std::string& screen);
  void stop();
  xcb_connection_t* connection() const { return conn_; }
  xcb_screen_t* screen() const;

  // DISPLAY names this server until restore_display() puts back what it was at start().
  void point_display_here() const;
  void restore_display() const;

  // Returns once the server has handled every request sent so far.
  void sync() const;
  xcb_atom_t atom(const char* name) const;
  // A top-level window titled the way Qt titles one: _NET_WM_NAME in UTF-8, WM_NAME as well.
  xcb_window_t make_window(const std::string& title, bool map) const;
  xcb_get_geometry_reply_t geometry(xcb_window_t w) const;

 private:
  pid_t pid_ = -1;
  xcb_connection_t* conn_ = nullptr;
  std::string display_;
  std::optional<std::string> old_display_;
};

}  // namespace testing_support

using testing_support::XvfbServer;
