/*
 * Tests the small global functions for message boxes, ODBC registration, mail and window centring.
 * Each test replaces the outside world with something it can inspect: recorded dialogs, a private
 * ODBC set-up, a shell script as mail client or a fixed screen size. It then calls the function
 * and compares its return value and what it left behind.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/message_codes.h"
#include "outside/f_centerwin.h"
#include "outside/f_msgbox.h"
#include "outside/f_regodbc.h"
#include "outside/f_sendmail.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/program_folder.h"
#include "support/test_runtime.h"

namespace {

TEST(MessageBoxes, ShowTheCodesTextWithTheTitleAndIcon) {
  auto& d = testing_support::dialogs();
  f_dbmsgbox("错误", "E00134", "s");
  f_dbmsgbox("登录系统", "E00122", "ex");
  f_msgbox("恭喜", "E00130", "in");
  // Stops the test here if a box is missing, since the lines below index asked[0] to asked[2] in
  // the order of the calls.
  ASSERT_EQ(d.asked.size(), 3u);
  EXPECT_EQ(d.asked[0].title, "错误");
  EXPECT_EQ(d.asked[0].text, message_text("E00134"));
  EXPECT_EQ(d.asked[0].icon, rt::Icon::StopSign);
  EXPECT_EQ(d.asked[1].title, "登录系统");
  EXPECT_EQ(d.asked[1].icon, rt::Icon::Exclamation);
  EXPECT_EQ(d.asked[2].text, message_text("E00130"));
  EXPECT_EQ(d.asked[2].icon, rt::Icon::Information);
  for (const auto& a : d.asked) EXPECT_EQ(a.buttons, rt::Buttons::Ok);
}

TEST(Regodbc, RelativeFileIsResolvedAgainstTheCurrentFolder) {
  ProgramFolder folder({}, false);  // current folder = the program folder, own ODBC set-up
  // canonical needs an existing file and resolves links, so abs is the one form that both
  // spellings of the path must end in.
  const std::string abs = std::filesystem::canonical(folder.file("qovi.mdb")).string();
  EXPECT_EQ(f_regodbc("qovi", "qovi.mdb"), 1);
  EXPECT_EQ(rt::user_dsn_value("qovi", "Database"), abs);
  EXPECT_EQ(rt::user_dsn_value("qovi", "DBQ"), abs);
  // sub/.. cancels out, so this longer spelling must be stored as the same absolute path as plain
  // qovi.mdb.
  EXPECT_EQ(f_regodbc("MS Access Database", "./sub/../qovi.mdb"), 1);
  EXPECT_EQ(rt::user_dsn_value("MS Access Database", "DBQ"), abs);
}

TEST(Sendmail, HandsTheThreeTextsToTheMailClientAsArguments) {
  const std::string dir = std::filesystem::temp_directory_path() / "qovi-mail-test";
  std::filesystem::create_directories(dir);
  const std::string script = dir + "/mailer";
  const std::string out = dir + "/args";
  std::filesystem::remove(out);
  {
    std::ofstream s(script);
    // The script writes one argument to a line, so a text that was split would show. It fills a
    // .tmp file and renames it at the end, so that out appears only when it is complete.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << out << ".tmp\nmv "
      << out << ".tmp " << out << "\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  f_sendmail_set_program(script);
  f_sendmail_clear_calls();
  // The texts hold characters that a shell would act on; they must reach the script unchanged,
  // each as a single argument.
  EXPECT_EQ(f_sendmail("support@vanteo.example", "意见; $(rm -rf x)", "正文 `id`"), 1);
  ASSERT_EQ(f_sendmail_calls().size(), 1u);
  EXPECT_EQ(f_sendmail_calls()[0].subject, "意见; $(rm -rf x)");
  // The mail client is a process of its own and may finish after f_sendmail has returned, so the
  // test waits for its file.
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(out); }));
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(),
            "--utf8\n--subject\n意见; $(rm -rf x)\n--body\n正文 `id`\nsupport@vanteo.example\n");
  f_sendmail_set_program("");
  std::filesystem::remove_all(dir);
}

class PlainWindow : public rt::Window {
 public:
  PlainWindow() : rt::Window("w_center_test", rt::WindowKind::Main) {}
};

TEST(Centerwin, PutsTheWindowInTheMiddleOfTheScreen) {
  rt::set_screen_size_override(1024, 768);
  rt::register_window("w_center_test", [] { return std::make_unique<PlainWindow>(); });
  rt::Window* w = rt::open_window("w_center_test");
  ASSERT_NE(w, nullptr);
  w->widget()->resize(400, 300);
  w->widget()->move(0, 0);
  EXPECT_EQ(f_centerwin(w), 1);
  const QRect g = w->widget()->frameGeometry();
  // Half of 1024 by 768 is 512 by 384. A frame of 400 by 300 would start at 312, 234, and
  // QRect::center then gives 511, 383 in whole numbers, which the tolerance of 2 allows.
  EXPECT_NEAR(g.center().x(), 512, 2);
  EXPECT_NEAR(g.center().y(), 384, 2);
  EXPECT_EQ(f_centerwin(nullptr), -1);
  w->close();
}

}  // namespace
