#include "runtime/core/x11_windows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

// A private Xvfb server for the duration of the suite; DISPLAY points at it meanwhile.
class X11WindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    if (const char* d = std::getenv("DISPLAY")) old_display_ = d;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 1);
      dup2(devnull, 2);
      std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
            "1280x1024x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == number.npos) {
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == number.npos) return;
    display_ = ":" + number.substr(0, number.find('\n'));
    setenv("DISPLAY", display_.c_str(), 1);
    conn_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(conn_)) {
      xcb_disconnect(conn_);
      conn_ = nullptr;
    }
  }

  static void TearDownTestSuite() {
    if (conn_) xcb_disconnect(conn_);
    conn_ = nullptr;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (old_display_)
      setenv("DISPLAY", old_display_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  void SetUp() override {
    if (!conn_) GTEST_SKIP() << "Xvfb is not available";
  }

  static xcb_atom_t atom(const char* name) {
    auto* r = xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    xcb_atom_t a = r->atom;
    free(r);
    return a;
  }

  static xcb_screen_t* screen() { return xcb_setup_roots_iterator(xcb_get_setup(conn_)).data; }

  // A top-level window the way Qt makes one: _NET_WM_NAME in UTF-8, WM_NAME as well.
  static xcb_window_t make_window(const std::string& title, bool map) {
    xcb_window_t w = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen()->root, 10, 20, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen()->root_visual, 0, nullptr);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"),
                        8, static_cast<uint32_t>(title.size()), title.data());
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, atom("COMPOUND_TEXT"), 8,
                        static_cast<uint32_t>(title.size()), title.data());
    if (map) xcb_map_window(conn_, w);
    free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    return w;
  }

  static xcb_window_t make_latin1_only(const std::string& title) {
    xcb_window_t w = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen()->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen()->root_visual, 0, nullptr);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, atom("COMPOUND_TEXT"), 8,
                        static_cast<uint32_t>(title.size()), title.data());
    xcb_map_window(conn_, w);
    free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    return w;
  }

  static xcb_get_geometry_reply_t geometry(xcb_window_t w) {
    auto* r = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr);
    xcb_get_geometry_reply_t g = *r;
    free(r);
    return g;
  }

  static inline pid_t pid_ = -1;
  static inline xcb_connection_t* conn_ = nullptr;
  static inline std::string display_;
  static inline std::optional<std::string> old_display_;
};

TEST_F(X11WindowsTest, FindsMappedWindowByExactTitle) {
  const std::string title = "Vanteo家庭理财 4.59 ";
  xcb_window_t w = make_window(title, true);
  xcb_window_t plain = make_window("Backup", true);
  xcb_window_t hidden = make_window("Hidden one", false);

  EXPECT_EQ(rt::find_top_level_window(title), w);
  EXPECT_EQ(rt::find_top_level_window("Vanteo家庭理财 4.59"), 0u);  // trailing blank matters
  EXPECT_EQ(rt::find_top_level_window("Vanteo家庭理财 4.59  "), 0u);
  EXPECT_EQ(rt::find_top_level_window("Backup"), plain);
  EXPECT_EQ(rt::find_top_level_window("Backup "), 0u);
  EXPECT_EQ(rt::find_top_level_window("backup"), 0u);
  EXPECT_EQ(rt::find_top_level_window("Hidden one"), 0u);
  xcb_map_window(conn_, hidden);
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
  EXPECT_EQ(rt::find_top_level_window("Hidden one"), hidden);

  // WM_NAME alone, as COMPOUND_TEXT in plain Latin-1.
  xcb_window_t latin = make_latin1_only("Caf\xe9");
  EXPECT_EQ(rt::find_top_level_window("Café"), latin);

  for (xcb_window_t x : {w, plain, hidden, latin}) xcb_destroy_window(conn_, x);
  xcb_flush(conn_);
}

TEST_F(X11WindowsTest, MaximizeFillsTheScreenAndBringToTopWorks) {
  xcb_window_t w = make_window("Vanteo家庭理财 4.59 ", true);
  xcb_window_t other = make_window("On top", true);  // created later: stacked above w
  ASSERT_EQ(rt::find_top_level_window("Vanteo家庭理财 4.59 "), w);

  EXPECT_TRUE(rt::show_window(w, 3));
  xcb_get_geometry_reply_t g = geometry(w);
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.y, 0);
  EXPECT_EQ(g.width, screen()->width_in_pixels);
  EXPECT_EQ(g.height, screen()->height_in_pixels);

  EXPECT_TRUE(rt::bring_window_to_top(w));
  auto* tree = xcb_query_tree_reply(conn_, xcb_query_tree(conn_, screen()->root), nullptr);
  xcb_window_t* kids = xcb_query_tree_children(tree);
  const int n = xcb_query_tree_children_length(tree);
  ASSERT_GT(n, 0);
  EXPECT_EQ(kids[n - 1], w);  // topmost
  free(tree);
  auto* focus = xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr);
  EXPECT_EQ(focus->focus, w);
  free(focus);

  EXPECT_FALSE(rt::bring_window_to_top(0));
  xcb_destroy_window(conn_, w);
  xcb_destroy_window(conn_, other);
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
  EXPECT_FALSE(rt::bring_window_to_top(w));  // gone
  EXPECT_FALSE(rt::show_window(w, 3));
}

TEST(X11Windows, NoDisplayFindsNothing) {
  const char* old = std::getenv("DISPLAY");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  unsetenv("DISPLAY");
  EXPECT_EQ(rt::find_top_level_window("anything"), 0u);
  EXPECT_FALSE(rt::bring_window_to_top(1));
  EXPECT_FALSE(rt::show_window(1, 3));
  if (saved) setenv("DISPLAY", saved->c_str(), 1);
}

}  // namespace
