/*
 * These tests open the main frame on a fresh program folder and check what its start-up leaves
 * behind: globals, picture folders, background, status strip, menu bitmaps and added database
 * columns. Several start the program twice in one folder, with shut_down between, to show that the
 * second start changes nothing and asks nothing. Others take away bitmaps or the data source
 * first, because the frame reads them while it opens. The last one moves and resizes the frame and
 * follows the strip docked to it.
 */
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <filesystem>

#include "common/globals.h"
#include "frame/w_main.h"
#include "frame/w_popup2.h"
#include "frame_fixture.h"
#include "outside/m_main.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/mdi_background.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/status_bar.h"
#include "runtime/ui/window_registry.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;

namespace {

using MainOpen = FrameTest;

// Symbolic links are resolved, so that a temporary folder reached through a link still compares
// equal; the path needn't exist in full.
std::string canonical(const std::string& p) {
  return fs::weakly_canonical(p).string();
}

// The frame with its status strip drawn where it stands (the strip is a window of its own).
void save_frame_screenshot(w_main* frame, const std::string& name) {
  // Grabbing the frame's widget doesn't catch the strip, which is another window, so it is painted
  // on top afterwards.
  QPixmap shot = frame->widget()->grab();
  if (frame->lpop) {
    QPainter p(&shot);
    // The difference of the two global positions is the strip's place within the frame: a strip at
    // (10, 590) over a frame at (10, 30) is drawn at (0, 560).
    const QPoint at = frame->lpop->widget()->mapToGlobal(QPoint(0, 0)) -
                      frame->widget()->mapToGlobal(QPoint(0, 0));
    p.drawPixmap(at, frame->lpop->widget()->grab());
  }
  // save_screenshot is given a widget, so the finished picture is put on a label of the same size.
  QLabel canvas;
  canvas.setPixmap(shot);
  canvas.resize(shot.size());
  EXPECT_FALSE(save_screenshot(&canvas, name).empty());
}

TEST_F(MainOpen, PreparesFoldersTitleBackgroundStatusBarAndMenu) {
  make_folder();
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_TRUE(sqlca->is_connected());

  EXPECT_EQ(frame->title(), gs_appname);
  EXPECT_EQ(canonical(gs_workdir), canonical(folder_->path()));
  // The folder path carries no trailing slash, while the picture path ends in one, so file names
  // can be appended to gs_picdir directly.
  EXPECT_EQ(gs_inifilename, gs_workdir + "/hb.ini");
  EXPECT_EQ(gs_picdir, gs_workdir + "/image/");
  EXPECT_EQ(gs_picformat, ".jpg");
  EXPECT_TRUE(fs::is_directory(folder_->file("image")));

  // 800 x 600 screen: the smaller picture, at its own size.
  EXPECT_EQ(rt::MdiBackground::installed(frame->mdi_1).size(), QSize(800, 600));
  EXPECT_EQ(frame->mdi_1->objectName(), "mdi_1");

  // The status strip shows its design texts until its first tick.
  ASSERT_TRUE(frame->lpop);
  rt::StatusBar* bar = frame->lpop->ole_1;
  EXPECT_EQ(bar->panel_text(1), "就绪");
  EXPECT_EQ(bar->panel_text(2), "用户名：");
  EXPECT_EQ(bar->panel_text(3), "");
  EXPECT_DOUBLE_EQ(frame->lpop->timer_interval(), 1.0);
  EXPECT_TRUE(frame->lpop->visible());

  // Signed-off menu; the login and exit entries carry their bitmaps.
  m_main* menu = main_menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->find("m_system.m_login")->enabled());
  EXPECT_FALSE(menu->find("m_system.m_login")->icon().isNull());
  EXPECT_FALSE(menu->find("m_system.m_exit")->icon().isNull());
  EXPECT_TRUE(menu->find("m_system.m_changepwd")->icon().isNull());

  // The timer is left to the sign-on window.
  EXPECT_DOUBLE_EQ(frame->timer_interval(), 0.0);

  // One tick by hand replaces the design texts before the picture is taken.
  frame->lpop->timer();
  save_frame_screenshot(frame, "w_main");
}

TEST_F(MainOpen, LargeScreenGetsTheLargePicture) {
  make_folder();
  // Must come before the frame opens, since the background is picked then. 1280 x 1024 reaches
  // both limits of the large picture, 1024 and 768.
  rt::set_screen_size_override(1280, 1024);
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  // The guarded pointer becomes null if the area is deleted, so the check after close can't read a
  // dead widget.
  QPointer<QMdiArea> area = frame->mdi_1;
  EXPECT_EQ(rt::MdiBackground::installed(area).size(), QSize(1024, 768));
  frame->close();
  // Removed again when the frame closes.
  ASSERT_TRUE(area);
  EXPECT_TRUE(rt::MdiBackground::installed(area).isNull());
}

TEST_F(MainOpen, MissingBitmapsLeaveNoBackgroundAndNoMenuBitmaps) {
  make_folder();
  for (const char* bmp : {"800600.bmp", "login.bmp", "exit.bmp"}) fs::remove(folder_->file(bmp));
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(rt::MdiBackground::installed(frame->mdi_1).isNull());
  EXPECT_TRUE(main_menu()->find("m_system.m_login")->icon().isNull());
  // The title shows that start-up ran on in spite of the missing files.
  EXPECT_EQ(frame->title(), gs_appname);
}

TEST_F(MainOpen, PictureFoldersPerCategoryAndSilentOnTheSecondStart) {
  make_folder();
  // The repeated category must give one folder and no error.
  for (const char* cpzl : {"邮票", "钱币", "邮票"})
    exec("INSERT INTO hbp (cpzl, mc) VALUES (?, ?)", {std::string(cpzl), std::string("x")});
  ASSERT_NE(open_frame(), nullptr);
  auto folders = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_->file("image")))
      names.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified. Sorting compares UTF-8 bytes, which puts 邮票
    // before 钱币, as in the lists expected below.
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(folders(), (std::vector<std::string>{"邮票", "钱币"}));

  shut_down();
  ASSERT_NE(open_frame(), nullptr);
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_EQ(folders(), (std::vector<std::string>{"邮票", "钱币"}));
}

TEST_F(MainOpen, CategoryNamesThatLeadOutOfThePictureFolderGetNoFolder) {
  make_folder();
  // This folder must exist beforehand: the system can only follow "邮票/../../上层" through a real 邮票,
  // and only then would the name reach the program folder.
  fs::create_directories(folder_->file("image/邮票"));
  // Of these names only 钱币 may lead to a new folder. A backslash is an ordinary character in a
  // Linux file name, so "a\\b" would simply show up as an entry in image, which the comparison of
  // the whole list catches.
  const char* const names[] = {"../逃出",         "..",      "a/b",  "/tmp/qovi-escape",
                               "邮票/../../上层", "..\\win", "a\\b", "钱币"};
  for (const char* cpzl : names)
    exec("INSERT INTO hbp (cpzl, mc) VALUES (?, ?)", {std::string(cpzl), std::string("x")});
  ASSERT_NE(open_frame(), nullptr);
  std::vector<std::string> in_image;
  for (const auto& e : fs::directory_iterator(folder_->file("image")))
    in_image.push_back(e.path().filename().string());
  std::sort(in_image.begin(), in_image.end());
  EXPECT_EQ(in_image, (std::vector<std::string>{"邮票", "钱币"}));
  EXPECT_FALSE(fs::exists(folder_->file("逃出")));
  EXPECT_FALSE(fs::exists(folder_->file("上层")));
  EXPECT_FALSE(fs::exists(fs::path(folder_->path()).parent_path() / "上层"));
  EXPECT_FALSE(fs::exists("/tmp/qovi-escape"));
  // An "a/b" that was let through would leave its parent folder "a" here.
  EXPECT_FALSE(fs::exists(folder_->file("image/a")));
}

TEST_F(MainOpen, EmptyCategoryTableGivesOnlyThePictureFolder) {
  make_folder();
  ASSERT_NE(open_frame(), nullptr);
  EXPECT_TRUE(fs::is_directory(folder_->file("image")));
  EXPECT_TRUE(fs::is_empty(folder_->file("image")));
}

TEST_F(MainOpen, AddsTheTenColumnsOnceAndFailsSilentlyAfterwards) {
  make_folder();
  // Pairs of table and column. Some tables stand here twice, because they gain two columns.
  const std::pair<const char*, const char*> columns[] = {
      {"lcrjhtr", "buchong"}, {"zzmr", "daoqilixi"}, {"lzmr", "daoqilixi"}, {"pbhtr", "beizu"},
      {"lzhtr", "beizu"},     {"lzhtr", "aptype"},   {"pbhtr", "tormb"},    {"lcrjhtr", "jzdate"},
      {"book", "star"},       {"book", "language"},
  };
  // Naming an unknown column makes the SELECT fail with -1. An empty table gives no row but
  // doesn't fail, so its column still counts as present.
  auto has_column = [](const char* table, const char* column) {
    sqlca->select_into(std::string("SELECT ") + column + " FROM " + table);
    return sqlca->SQLCode != -1;
  };
  for (auto [table, column] : columns) EXPECT_FALSE(has_column(table, column)) << column;

  ASSERT_NE(open_frame(), nullptr);
  shut_down();  // disconnects: what was added must have been committed
  // shut_down closed the connection, so the test opens it again to look at the tables.
  ASSERT_EQ(sqlca->connect(), 0);
  for (auto [table, column] : columns) EXPECT_TRUE(has_column(table, column)) << column;
  // The columns take values of their kinds.
  exec("INSERT INTO zzmr (daoqilixi) VALUES (?)", {12.5});
  exec("INSERT INTO lcrjhtr (buchong, jzdate) VALUES (?, ?)",
       {std::string("补充"), std::string("2026-01-01")});

  // Second start: every ALTER fails, nothing is shown, start-up goes on to the end.
  ASSERT_NE(open_frame(), nullptr);
  EXPECT_TRUE(dialogs().asked.empty());
  EXPECT_EQ(rt::find_open_window("w_main")->title(), gs_appname);
  EXPECT_FALSE(main_menu()->find("m_system.m_exit")->icon().isNull());
  // The upgrade must leave automatic commit off, or later statements could no longer be rolled
  // back together.
  EXPECT_FALSE(sqlca->AutoCommit);
}

TEST_F(MainOpen, FailedConnectionShowsTheErrorAndHaltsWithoutBackup) {
  make_folder();
  // make_folder leaves a working connection, which would hide the bad data source named next.
  sqlca->disconnect();
  // The password is there so that the later search of the dialog text for "PWD" has something to
  // catch.
  sqlca->DBParm = "ConnectString='DSN=qovi_missing;UID=admin;PWD=x',PBCatalogOwner='admin'";
  const std::string ini_before = read_file(folder_->file("hb.ini"));

  EXPECT_EQ(open_frame(), nullptr);
  ASSERT_EQ(dialogs().asked.size(), 1u);
  const auto& asked = dialogs().asked[0];
  EXPECT_EQ(asked.title, "错误");
  const std::string prefix = "数据库连接失败!\n\n";
  EXPECT_EQ(asked.text.substr(0, prefix.size()), prefix);
  EXPECT_GT(asked.text.size(), prefix.size());           // the database's own text follows
  EXPECT_EQ(asked.text.find("PWD"), std::string::npos);  // never the connect string
  EXPECT_EQ(asked.icon, rt::Icon::StopSign);
  EXPECT_EQ(asked.buttons, rt::Buttons::Ok);

  EXPECT_TRUE(rt::halted());
  EXPECT_TRUE(rt::open_windows().empty());  // frame, strip and no exit window
  // After the halt no further window opens, so the sign-on can't appear.
  EXPECT_EQ(rt::open_window("w_login"), nullptr);
  // Still empty, which shows that start-up stopped before it set its folder globals.
  EXPECT_TRUE(gs_workdir.empty());
  EXPECT_FALSE(fs::exists(folder_->file("qovi.bak")));
  EXPECT_EQ(read_file(folder_->file("hb.ini")), ini_before);
}

TEST_F(MainOpen, StatusStripDocksLeftOnResizeAndRightOnMove) {
  make_folder();
  w_main* frame = open_frame();
  ASSERT_NE(frame, nullptr);
  w_popup2* strip = frame->lpop;
  ASSERT_NE(strip, nullptr);
  // Unit values pass through whole pixels: allow the rounding of one pixel each way.
  const int px = 5;

  // On resize the strip takes the frame's width less 20 units and its bar the width less 30. It
  // lines up with the frame's left edge and ends 6 units above the bottom of the workspace.
  frame->resize_event(0, frame->width(), frame->height());
  EXPECT_NEAR(strip->width(), frame->width() - 20, px);
  EXPECT_NEAR(strip->ole_1->width(), rt::units_x_to_pixels(frame->width() - 30), 1);
  EXPECT_NEAR(strip->x(), frame->x(), px);
  EXPECT_NEAR(strip->y(), frame->workspace_y() + frame->workspace_height() - strip->height() - 6,
              4);

  // On a move the strip's right edge goes 100 units left of the workspace's right edge instead.
  frame->ue_move(0, 0);
  EXPECT_NEAR(strip->x(), frame->workspace_x() + frame->workspace_width() - strip->width() - 100,
              px);
}

}  // namespace
