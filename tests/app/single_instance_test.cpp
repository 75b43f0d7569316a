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
#include <filesystem>
#include <optional>
#include <string>

#include "app/hb.h"
#include "common/globals.h"
#include "recording_window.h"
#include "runtime/core/transaction.h"
#include "support/program_folder.h"
#include "support/test_runtime.h"

namespace {

// A private Xvfb with DISPLAY pointing at it; the "other instance" is a bare X window.
class SingleInstance : public ::testing::Test {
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
            "1024x768x24", static_cast<char*>(nullptr));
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
  }

  void SetUp() override {
    if (!conn_) GTEST_SKIP() << "Xvfb is not available";
    setenv("DISPLAY", display_.c_str(), 1);
    RecordingWindow::register_startup_windows();
  }

  void TearDown() override {
    for (xcb_window_t w : made_) xcb_destroy_window(conn_, w);
    sync();
    made_.clear();
    if (old_display_)
      setenv("DISPLAY", old_display_->c_str(), 1);
    else
      unsetenv("DISPLAY");
    testing_support::close_all_windows();
  }

  static void sync() {
    free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
  }

  static xcb_atom_t atom(const char* name) {
    auto* r = xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    xcb_atom_t a = r->atom;
    free(r);
    return a;
  }

  xcb_window_t make_window(const std::string& title) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    xcb_window_t w = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen->root, 10, 20, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"),
                        8, static_cast<uint32_t>(title.size()), title.data());
    xcb_map_window(conn_, w);
    sync();
    made_.push_back(w);
    return w;
  }

  static xcb_get_geometry_reply_t geometry(xcb_window_t w) {
    auto* r = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr);
    xcb_get_geometry_reply_t g = *r;
    free(r);
    return g;
  }

  std::vector<xcb_window_t> made_;
  static inline pid_t pid_ = -1;
  static inline xcb_connection_t* conn_ = nullptr;
  static inline std::string display_;
  static inline std::optional<std::string> old_display_;
};

TEST_F(SingleInstance, WindowTitledLikeTheProgramEndsTheStartAndIsMaximized) {
  // The data source points at nothing: the start must not reach the database.
  ProgramFolder folder({}, false);
  std::filesystem::remove(folder.file("qovi.mdb"));
  xcb_window_t other = make_window(gs_appname);
  hb app;
  app.create();
  app.open("");
  EXPECT_TRUE(app.found_running_instance());
  EXPECT_TRUE(RecordingWindow::opened().empty());
  EXPECT_FALSE(sqlca->is_connected());
  EXPECT_FALSE(std::filesystem::exists(folder.file("qovi.mdb")));
  sync();
  const auto g = geometry(other);
  EXPECT_EQ(g.width, 1024);
  EXPECT_EQ(g.height, 768);
  app.destroy();
}

TEST_F(SingleInstance, TitleWithoutTheTrailingBlankDoesNotCount) {
  ProgramFolder folder({}, false);
  std::string title = gs_appname;
  title.pop_back();
  make_window(title);
  make_window("Vanteo家庭理财");
  hb app;
  app.create();
  app.open("");
  EXPECT_FALSE(app.found_running_instance());
  EXPECT_EQ(RecordingWindow::opened(), (std::vector<std::string>{"w_main", "w_login"}));
  app.destroy();
}

}  // namespace
