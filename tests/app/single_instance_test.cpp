/*
 * Runs hb's create, open and destroy against a real X server and checks whether a window with the
 * program's title stops the start. The suite shares one server, while each test makes its own
 * windows on it. The names recorded by RecordingWindow tell whether the start went on to open its
 * windows.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/hb.h"
#include "common/globals.h"
#include "recording_window.h"
#include "runtime/core/transaction.h"
#include "support/program_folder.h"
#include "support/test_runtime.h"
#include "support/xvfb_server.h"

namespace {

// A private Xvfb with DISPLAY pointing at it; the "other instance" is a bare X window.
class SingleInstance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_.start("1024x768x24"); }
  static void TearDownTestSuite() { x_.stop(); }

  void SetUp() override {
    if (!x_.connection()) GTEST_SKIP() << "Xvfb is not available";
    x_.point_display_here();
    RecordingWindow::register_startup_windows();
  }

  void TearDown() override {
    // A title left over from one test could count as a running instance in the next.
    for (xcb_window_t w : made_) xcb_destroy_window(x_.connection(), w);
    sync();
    made_.clear();
    x_.restore_display();
    testing_support::close_all_windows();
  }

  static void sync() { x_.sync(); }

  xcb_window_t make_window(const std::string& title) {
    xcb_window_t w = x_.make_window(title, true);
    made_.push_back(w);
    return w;
  }

  static xcb_get_geometry_reply_t geometry(xcb_window_t w) { return x_.geometry(w); }

  std::vector<xcb_window_t> made_;
  static inline XvfbServer x_;
};

TEST_F(SingleInstance, WindowTitledLikeTheProgramEndsTheStartAndIsMaximized) {
  // The data source points at nothing: the start must not reach the database.
  ProgramFolder folder({}, false);
  // With the file removed first, its absence at the end shows that the start did not create it
  // either.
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
  // The server's screen is 1024x768, so this size means that the window fills it.
  const auto g = geometry(other);
  EXPECT_EQ(g.width, 1024);
  EXPECT_EQ(g.height, 768);
  app.destroy();
}

TEST_F(SingleInstance, TitleWithoutTheTrailingBlankDoesNotCount) {
  ProgramFolder folder({}, false);
  std::string title = gs_appname;
  // Drops the last byte of gs_appname, its trailing blank.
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
