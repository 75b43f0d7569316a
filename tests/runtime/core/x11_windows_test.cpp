/*
 * Tests finding, maximizing and raising top-level X windows against a real X server. The fixture
 * starts one server for the suite and creates windows over its own connection, while the functions
 * under test take no connection and find the server through DISPLAY. The two sides meet only in
 * the server, so a request made here must have been processed before the other side looks. A last
 * test runs without the fixture and covers a missing display.
 */
#include "runtime/core/x11_windows.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/xvfb_server.h"

namespace {

// A private Xvfb server for the duration of the suite; DISPLAY points at it meanwhile.
class X11WindowsTest : public ::testing::Test {
 protected:
  // When the server does not start, conn_ stays null and SetUp skips each test, so the suite does
  // not fail on a machine without Xvfb.
  static void SetUpTestSuite() {
    if (!x_.start("1280x1024x24")) return;
    x_.point_display_here();
    conn_ = x_.connection();
  }

  // Runs after a failed start as well. conn_ is borrowed from x_, so it is only cleared here, not
  // disconnected.
  static void TearDownTestSuite() {
    x_.stop();
    conn_ = nullptr;
    x_.restore_display();
  }

  void SetUp() override {
    if (!conn_) GTEST_SKIP() << "Xvfb is not available";
  }

  static xcb_atom_t atom(const char* name) { return x_.atom(name); }
  static xcb_screen_t* screen() { return x_.screen(); }
  static xcb_window_t make_window(const std::string& title, bool map) {
    return x_.make_window(title, map);
  }

  // Makes a mapped window whose title is in WM_NAME alone, with no UTF-8 title property, to reach
  // the fallback of the title lookup. The bytes are stored as given, so the caller passes Latin-1.
  static xcb_window_t make_latin1_only(const std::string& title) {
    xcb_window_t w = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen()->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen()->root_visual, 0, nullptr);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, atom("COMPOUND_TEXT"), 8,
                        static_cast<uint32_t>(title.size()), title.data());
    xcb_map_window(conn_, w);
    x_.sync();
    return w;
  }

  static xcb_get_geometry_reply_t geometry(xcb_window_t w) { return x_.geometry(w); }

  static inline XvfbServer x_;
  static inline xcb_connection_t* conn_ = nullptr;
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
  // Mapping is only queued on this connection. Waiting for the reply to any request flushes the
  // queue and proves that the server has handled the map, since it processes one connection's
  // requests in order.
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
  EXPECT_EQ(rt::find_top_level_window("Hidden one"), hidden);

  // WM_NAME alone, as COMPOUND_TEXT in plain Latin-1.
  xcb_window_t latin = make_latin1_only("Caf\xe9");
  // The single byte e9 must come back as the two-byte UTF-8 character in the search text.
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
  // The children are listed from bottom to top, so the last one is the topmost. The array lies
  // inside the reply and is gone once tree is freed.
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
  // The same round trip as for mapping: without it the destroyed window could still exist when the
  // next call looks for it.
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
  EXPECT_FALSE(rt::bring_window_to_top(w));  // gone
  EXPECT_FALSE(rt::show_window(w, 3));
}

TEST(X11Windows, NoDisplayFindsNothing) {
  const char* old = std::getenv("DISPLAY");
  // The value is copied before unsetenv, as the pointer from getenv may not survive a change of
  // the environment. An unset DISPLAY is remembered as nullopt and stays unset at the end.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  unsetenv("DISPLAY");
  EXPECT_EQ(rt::find_top_level_window("anything"), 0u);
  EXPECT_FALSE(rt::bring_window_to_top(1));
  EXPECT_FALSE(rt::show_window(1, 3));
  if (saved) setenv("DISPLAY", saved->c_str(), 1);
}

}  // namespace
