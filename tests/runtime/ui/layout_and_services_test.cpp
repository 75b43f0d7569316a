/*
 * Checks the conversion between pixels and layout units, the placing of windows, the message and
 * file dialogs, and the recording of help calls. The dialog tests come in two kinds: scripted
 * dialogs record each call and answer from what was queued, while set_dialog_service(nullptr)
 * brings in the real message box. The real box holds up the messagebox() call until a button is
 * pressed, so the ModalDriver step that inspects and clicks it must be queued first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "probe_window.h"
#include "runtime/ui/help.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/services.h"
#include "support/modal_driver.h"
#include "support/scripted_dialogs.h"
#include "support/test_runtime.h"

TEST(LayoutUnits, ConvertWithTheFixedFactorsBothWays) {
  struct Case {
    int px, ux, uy;
  };
  // Across, a pixel is 32/7 units, and down it is 4, rounded to the nearest whole: 1 pixel is
  // 4.57, so 5 units across, and 800 pixels are 3657.14, so 3657.
  for (Case c : {Case{0, 0, 0}, Case{7, 32, 28}, Case{1, 5, 4}, Case{800, 3657, 3200}}) {
    EXPECT_EQ(rt::pixels_to_units_x(c.px), c.ux) << c.px;
    EXPECT_EQ(rt::pixels_to_units_y(c.px), c.uy) << c.px;
  }
  EXPECT_EQ(rt::units_x_to_pixels(32), 7);
  // 1545 * 7 / 32 is 337.97, so cutting off the fraction would give 337.
  EXPECT_EQ(rt::units_x_to_pixels(1545), 338);
  EXPECT_EQ(rt::units_y_to_pixels(1000), 250);
  EXPECT_EQ(rt::units_y_to_pixels(2), 1);     // halves round away from zero
  EXPECT_EQ(rt::screen_width_pixels(), 800);  // the offscreen screen
  rt::set_screen_size_override(1024, 768);
  EXPECT_EQ(rt::screen_width_pixels(), 1024);
  EXPECT_EQ(rt::screen_height_pixels(), 768);
}

TEST(LayoutUnits, WindowGeometryAndCentring) {
  register_probe("w_geo", rt::WindowKind::Main, nullptr);
  rt::Window* w = rt::open_window("w_geo");
  // Window sizes are set in units: 1600 * 7 / 32 is 350 pixels and 800 / 4 is 200. Both convert
  // back exactly, so width() and height() return the numbers given.
  w->resize(1600, 800);
  EXPECT_EQ(w->widget()->size(), QSize(350, 200));
  EXPECT_EQ(w->width(), 1600);
  EXPECT_EQ(w->height(), 800);
  rt::set_screen_size_override(1000, 700);
  rt::center_on_screen(w);
  // Centring goes by the frame, including any title bar and borders, not by the client area. A
  // frame 350 wide on the 1000-pixel screen starts at 325.
  QRect fr = w->widget()->frameGeometry();
  EXPECT_EQ(fr.x(), (1000 - fr.width()) / 2);
  EXPECT_EQ(fr.y(), (700 - fr.height()) / 2);
  w->close();
}

TEST(Services, ScriptedDialogsRecordEveryCallAndAnswerInOrder) {
  testing_support::ScriptedDialogs& d = testing_support::dialogs();
  // One answer is queued for two calls, so the second falls back to 1.
  d.answer_next(2);
  EXPECT_EQ(rt::messagebox("提示", "确认退出吗？", rt::Icon::Question, rt::Buttons::YesNo, 2), 2);
  EXPECT_EQ(rt::messagebox("错误", "E00122"), 1);  // unanswered: 1
  ASSERT_EQ(d.asked.size(), 2u);
  EXPECT_EQ(d.asked[0].title, "提示");
  EXPECT_EQ(d.asked[0].text, "确认退出吗？");
  EXPECT_EQ(d.asked[0].icon, rt::Icon::Question);
  EXPECT_EQ(d.asked[0].buttons, rt::Buttons::YesNo);
  EXPECT_EQ(d.asked[0].default_button, 2);
  EXPECT_EQ(d.asked[1].icon, rt::Icon::None);

  std::string path = "/tmp", file;
  EXPECT_EQ(rt::get_file_open_name("选择", path, file, "mdb", "数据库,*.mdb"), 0);
  // On success path receives the full name and file just its last part. The unanswered call before
  // this one returned 0, as if cancelled.
  d.answer_file(1, "/home/u/备份/qovi.mdb");
  EXPECT_EQ(rt::get_file_save_name("保存", path, file, "mdb"), 1);
  EXPECT_EQ(path, "/home/u/备份/qovi.mdb");
  EXPECT_EQ(file, "qovi.mdb");
  ASSERT_EQ(d.files_asked.size(), 2u);
  EXPECT_FALSE(d.files_asked[0].save);
  EXPECT_EQ(d.files_asked[0].filter, "数据库,*.mdb");
  EXPECT_TRUE(d.files_asked[1].save);
}

// The input alternates labels and patterns, separated by commas. Pairs are joined with ";;" and
// the ";" between patterns becomes a space. A pattern already written in the label stays there, so
// it appears twice in the result.
TEST(Services, FilterTextBecomesQtFilter) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"数据库文件(*.mdb),*.mdb", "数据库文件(*.mdb) (*.mdb)"},
      {"Text,*.txt,All Files (*.*),*.*", "Text (*.txt);;All Files (*.*) (*.*)"},
      {"Pictures,*.bmp;*.jpg", "Pictures (*.bmp *.jpg)"},
  };
  for (auto& c : cases) EXPECT_EQ(rt::qt_filter(c.in), c.out) << c.in;
}

TEST(Services, RealMessageBoxShowsTitleTextButtonsAndDefault) {
  rt::set_dialog_service(nullptr);
  ModalDriver driver(5);
  driver.then([](QWidget* m) {
    auto* box = qobject_cast<QMessageBox*>(m);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "提示");
    EXPECT_EQ(box->text(), "保存修改吗？");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    QStringList labels;
    for (QAbstractButton* b : box->buttons()) labels << b->text();
    EXPECT_TRUE(labels.contains("是(&Y)"));
    EXPECT_TRUE(labels.contains("取消"));
    ASSERT_NE(box->defaultButton(), nullptr);
    // Default button 2 is the second of 是, 否, 取消, counted from 1. Clicking it must make
    // messagebox() return that same number.
    EXPECT_EQ(box->defaultButton()->text(), "否(&N)");
    box->defaultButton()->click();
  });
  EXPECT_EQ(rt::messagebox("提示", "保存修改吗？", rt::Icon::Question, rt::Buttons::YesNoCancel, 2),
            2);
}

TEST(Services, RealMessageBoxShowsATypedPathAsWritten) {
  rt::set_dialog_service(nullptr);
  const std::string text = "是否将备份文件 /home/a/<b>qovi</b>.bak 中的数据恢复到当前系统中?";
  ModalDriver driver(5);
  driver.then([&](QWidget* m) {
    auto* box = qobject_cast<QMessageBox*>(m);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), text);
    // Left to detect the format itself, QMessageBox could take the <b> for markup and hide it, and
    // the user would confirm a path other than the one shown.
    EXPECT_EQ(box->textFormat(), Qt::PlainText) << "a tag in the path is no markup";
    box->defaultButton()->click();
  });
  EXPECT_EQ(rt::messagebox("提示", text, rt::Icon::Exclamation, rt::Buttons::YesNo, 2), 2);
}

TEST(Help, HtmlHelpRecordsTheCall) {
  // The result is 0 although the call was recorded. The file name is kept with its ">main", since
  // cutting that off is the viewer's work.
  EXPECT_EQ(rt::html_help(7, "/opt/qovi/qovi.chm>main", 0, "adduser.html"), 0);
  ASSERT_EQ(rt::help_calls().size(), 1u);
  EXPECT_EQ(rt::help_calls()[0].hwnd, 7u);
  EXPECT_EQ(rt::help_calls()[0].file, "/opt/qovi/qovi.chm>main");
  EXPECT_EQ(rt::help_calls()[0].topic, "adduser.html");
}
