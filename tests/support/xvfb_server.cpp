/*
 * Runs a private X server as a child process, learns its display number through a pipe and opens
 * one xcb connection that the window, atom and geometry helpers share. Those helpers use the
 * connection without checking it, so start() has to return true first. stop(), which the
 * destructor also calls, closes the connection before it ends the server. The two DISPLAY methods
 * change only this process's environment and leave the open connection alone.
 */
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {

// Xvfb writes its display number to this descriptor once it accepts connections.
std::string read_display_number(int fd) {
  // The number may come in pieces, so bytes gather until a newline: "99\n" gives "99". A poll that
  // times out after 200 ms only leads back to the deadline test, and end of file before the
  // newline gives "".
  std::string number;
  pollfd p{fd, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && number.find('\n') == number.npos) {
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[32];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  if (number.find('\n') == number.npos) return "";
  return number.substr(0, number.find('\n'));
}

}  // namespace

XvfbServer::~XvfbServer() {
  stop();
}

bool XvfbServer::start(const std::string& screen) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) return false;
  if (const char* d = std::getenv("DISPLAY")) old_display_ = d;
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // pipe() sets no close-on-exec flag, so the write end keeps its number across execl.
    std::string fd = std::to_string(fds[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
          screen.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end, a child that exits early would never show as end of file.
  close(fds[1]);
  const std::string number = read_display_number(fds[0]);
  close(fds[0]);
  // The child may still be running here; pid_ keeps it for stop().
  if (number.empty()) return false;
  display_ = ":" + number;
  conn_ = xcb_connect(display_.c_str(), nullptr);
  // xcb_connect returns an object even on failure, and that object has to be released too.
  if (xcb_connection_has_error(conn_)) {
    xcb_disconnect(conn_);
    conn_ = nullptr;
  }
  return conn_ != nullptr;
}

void XvfbServer::stop() {
  if (conn_) xcb_disconnect(conn_);
  // Clearing conn_ and pid_ lets a second stop() do nothing.
  conn_ = nullptr;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

xcb_screen_t* XvfbServer::screen() const {
  return xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
}

void XvfbServer::point_display_here() const {
  setenv("DISPLAY", display_.c_str(), 1);
}

void XvfbServer::restore_display() const {
  if (old_display_)
    setenv("DISPLAY", old_display_->c_str(), 1);
  else
    unsetenv("DISPLAY");
}

void XvfbServer::sync() const {
  // The server answers a connection's requests in order, so this reply proves the earlier ones are
  // done.
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

xcb_atom_t XvfbServer::atom(const char* name) const {
  auto* r = xcb_intern_atom_reply(
      conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  xcb_atom_t a = r->atom;
  free(r);
  return a;
}

xcb_window_t XvfbServer::make_window(const std::string& title, bool map) const {
  xcb_window_t w = xcb_generate_id(conn_);
  xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen()->root, 10, 20, 300, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen()->root_visual, 0, nullptr);
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                      static_cast<uint32_t>(title.size()), title.data());
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, atom("COMPOUND_TEXT"), 8,
                      static_cast<uint32_t>(title.size()), title.data());
  if (map) xcb_map_window(conn_, w);
  sync();
  return w;
}

xcb_get_geometry_reply_t XvfbServer::geometry(xcb_window_t w) const {
  auto* r = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr);
  // Copied out, because the reply is heap memory the caller must free.
  xcb_get_geometry_reply_t g = *r;
  free(r);
  return g;
}

}  // namespace testing_support
