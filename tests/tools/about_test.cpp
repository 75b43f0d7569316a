/*
 * Opens the about box as a modal window and checks its texts, its links, the mail window behind
 * the support address and the system information button. A test queues its steps in a ModalDriver
 * first and then opens the window, because the steps run while the opening call is still waiting.
 * What leaves the box is read back from records: opened_urls() for links, f_sendmail_calls() for
 * mail and RecordingProgram for started programs. The gs_ globals supply the expected texts and
 * are reset around each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "common/globals.h"
#include "hbforms.h"
#include "outside/f_sendmail.h"
#include "runtime/core/clock.h"
#include "runtime/ui/browser.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/fake_wine_prefix.h"
#include "support/modal_driver.h"
#include "support/recording_program.h"
#include "support/screenshot.h"
#include "support/test_runtime.h"
#include "tools/w_about.h"
#include "tools/w_email.h"

namespace {

using testing_support::dialogs;

// Fixed, so that the date shown in st_2 is 2024-03-09 on whatever day the tests run.
const QDateTime kNow(QDate(2024, 3, 9), QTime(23, 59, 58));
constexpr const char* kToolInPrefix =
    "drive_c/Program Files/Common Files/Microsoft Shared/MSINFO/MSINFO32.EXE";

// The prefix and the recorded mail program are members, so they exist before SetUp() and outlast
// TearDown().
class AboutTest : public ::testing::Test {
 protected:
  FakeWinePrefix prefix;
  RecordingProgram mail_client{"xdg-email"};

  // The opened links and mail calls are kept outside the fixture, so they are cleared here;
  // otherwise the exact lists compared below could hold entries of an earlier test.
  void SetUp() override {
    hbforms::load();
    reset_globals();
    rt::set_screen_size_override(1024, 768);
    rt::Clock::set_fixed(kNow);
    rt::clear_opened_urls();
    f_sendmail_clear_calls();
  }
  void TearDown() override {
    // One test sets an opener that belongs to a RecordingProgram local to it, so the setting must
    // not outlive that test.
    rt::set_url_opener("");
    reset_globals();
  }

  // Opens the about box and runs step inside it, with the box active; the step leaves it open
  // and Esc closes it afterwards.
  static void run(const std::function<void(w_about&, QWidget*)>& step) {
    // The step has to be queued before open_window(), which comes back only after the box has
    // closed.
    ModalDriver driver;
    driver.then_window("w_about", [&](QWidget* modal) {
      modal->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
      step(static_cast<w_about&>(*rt::Window::of(modal)), modal);
      // A step may have closed the box itself; Esc is sent only while it is still registered as
      // open.
      if (rt::find_open_window("w_about")) QTest::keyClick(modal, Qt::Key_Escape);
    });
    rt::open_window("w_about");
    // Zero left over proves that the box appeared and the step was reached, so a box that never
    // opens cannot pass unnoticed.
    EXPECT_EQ(driver.remaining(), 0);
    EXPECT_EQ(rt::find_open_window("w_about"), nullptr);
  }

  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
};

}  // namespace

TEST_F(AboutTest, ShowsNameDateLinksAndTipsAndHidesTheMessengerRow) {
  run([&](w_about& w, QWidget* modal) {
    EXPECT_EQ(w.title(), "关于Vanteo家庭理财 4.59 ");  // the name's trailing blank stays
    EXPECT_EQ(modal->windowTitle().toStdString(), "关于Vanteo家庭理财 4.59 ");
    EXPECT_FALSE(modal->windowIcon().isNull());
    EXPECT_EQ(w.st_1->text(), gs_appname);
    EXPECT_EQ(w.st_2->text(), "2024-03-09");
    EXPECT_EQ(w.st_15->text(), "发行日期:2005年10月17日");
    EXPECT_EQ(w.shl_1->text(), gs_url1);
    EXPECT_EQ(w.shl_1->url, gs_url1);
    EXPECT_EQ(w.shl_2->text(), "感谢");
    EXPECT_EQ(w.shl_2->url, gs_url1 + "thanks.html");
    EXPECT_EQ(w.shl_3->text(), gs_url2);
    EXPECT_EQ(w.shl_3->url, gs_url2);
    EXPECT_EQ(w.st_10->text(), gs_email);
    EXPECT_EQ(w.phl_1->url, gs_url1);
    EXPECT_FALSE(w.phl_1->pixmap().isNull());
    EXPECT_FALSE(w.p_1->pixmap().isNull());
    EXPECT_FALSE(w.st_4->text().empty());

    EXPECT_EQ(w.cb_1->toolTip(), "显示本机系统信息");
    EXPECT_EQ(w.cb_2->toolTip(), "关闭这个窗口");
    EXPECT_EQ(w.st_1->toolTip(), "软件名称和版本号");
    EXPECT_TRUE(w.phl_1->toolTip().isEmpty());
    for (QWidget* hidden : std::vector<QWidget*>{w.st_7, w.st_8, w.st_9})
      EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(w.st_10->isVisible());
    // One button is both default and cancel, which is why Enter and Esc each end the box.
    EXPECT_EQ(w.default_button(), w.cb_2);
    EXPECT_EQ(w.cancel_button(), w.cb_2);
    EXPECT_EQ(w.cb_2->text(), "确定(&O)");
    EXPECT_EQ(w.cb_1->text(), "系统信息");
    // The box stands in the middle of the screen.
    const QRect frame = modal->frameGeometry();
    // Half of the 1024x768 set in SetUp() is 512 and 384; two pixels of slack allow for rounding
    // with odd frame sizes.
    EXPECT_NEAR(frame.center().x(), 512, 2);
    EXPECT_NEAR(frame.center().y(), 384, 2);
    save_screenshot(modal, "w_about");
  });
}

// Uses its own driver instead of run(), whose closing Esc would hide an Enter that did nothing.
TEST_F(AboutTest, EnterAndEscBothClose) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    ModalDriver driver;
    driver.then_window("w_about", [&](QWidget* modal) {
      modal->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
      QTest::keyClick(modal, key);
      EXPECT_EQ(rt::find_open_window("w_about"), nullptr) << key;
    });
    rt::open_window("w_about");
    EXPECT_EQ(driver.remaining(), 0);
  }
}

// The globals are emptied before the box opens. The thanks link is gs_url1 plus "thanks.html", so
// only the file name remains of it, while a click on a link with an empty address must open
// nothing.
TEST_F(AboutTest, EmptySettingsShowEmptyTextsAndLinks) {
  gs_url1.clear();
  gs_url2.clear();
  gs_email.clear();
  run([&](w_about& w, QWidget*) {
    EXPECT_EQ(w.shl_1->text(), "");
    EXPECT_EQ(w.shl_3->text(), "");
    EXPECT_EQ(w.st_10->text(), "");
    EXPECT_EQ(w.shl_2->url, "thanks.html");
    click(w.shl_1);
    EXPECT_TRUE(rt::opened_urls().empty());
  });
}

TEST_F(AboutTest, EachLinkOpensItsPageInTheBrowser) {
  run([&](w_about& w, QWidget*) {
    for (QWidget* link : std::vector<QWidget*>{w.shl_1, w.shl_2, w.shl_3, w.phl_1}) click(link);
  });
  // The list follows the order of the clicks. gs_url1 stands in it twice, for shl_1 and for the
  // picture phl_1, so repeated openings are not merged.
  EXPECT_EQ(rt::opened_urls(),
            (std::vector<std::string>{gs_url1, gs_url1 + "thanks.html", gs_url2, gs_url1}));
}

TEST_F(AboutTest, ALinkWithShellCharactersReachesTheBrowserAsOneArgument) {
  RecordingProgram browser("xdg-open");
  rt::set_url_opener(browser.program());
  // A shell would split this text at the blank and act on the semicolon, the substitutions and the
  // pipe. Comparing the whole argument list with one element shows that it arrives unsplit and
  // unexpanded.
  const std::string hostile = "https://vanteo.example/a b;touch /tmp/qovi-x$(id)`id`|&'\"/";
  gs_url1 = hostile;
  run([&](w_about& w, QWidget*) { click(w.shl_1); });
  // The browser runs as a separate process, so its record can appear after the box has closed; the
  // assertion also guards the access to calls()[0].
  ASSERT_TRUE(browser.wait_for_calls(1));
  EXPECT_EQ(browser.calls()[0].args, std::vector<std::string>{hostile});
}

// Two steps are queued: the second runs inside the mail window while the click in the first is
// still waiting for that window to close.
TEST_F(AboutTest, SupportAddressOpensTheMailWindowAndTheBoxComesBackUnchanged) {
  ModalDriver driver;
  std::string title_before;
  driver.then_window("w_about", [&](QWidget* modal) {
    auto& w = static_cast<w_about&>(*rt::Window::of(modal));
    modal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
    title_before = w.title();
    click(w.st_10);  // returns once the mail window has closed
    // The box must become active again by itself before it can take the Esc below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
    EXPECT_EQ(w.title(), title_before);
    EXPECT_EQ(w.st_10->text(), gs_email);
    EXPECT_EQ(rt::find_open_window("w_email"), nullptr);
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  driver.then_window("w_email", [&](QWidget* modal) {
    auto& mail = static_cast<w_email&>(*rt::Window::of(modal));
    EXPECT_EQ(mail.sle_1->text(), gs_email);
    // The about box stays open behind the mail window.
    EXPECT_NE(rt::find_open_window("w_about"), nullptr);
    QTest::mouseClick(mail.cb_2, Qt::LeftButton);
  });
  rt::open_window("w_about");
  EXPECT_EQ(driver.remaining(), 0);
  EXPECT_TRUE(f_sendmail_calls().empty());
}

struct ToolCase {
  const char* label;
  const char* file;  // below the prefix; nullptr: none
  bool started;
};

// Windows file names ignore case, so the lower-case path must be found on a case-sensitive disk as
// well. In the last case the file x turns MSINFO32.EXE into a folder, which must not count as the
// tool.
const ToolCase kToolCases[] = {
    {"tool_and_wine", kToolInPrefix, true},
    {"names_in_other_case",
     "drive_c/program files/common files/microsoft shared/msinfo/msinfo32.exe", true},
    {"no_tool", nullptr, false},
    {"a_folder_of_that_name",
     "drive_c/Program Files/Common Files/Microsoft Shared/MSINFO/MSINFO32.EXE/x", false},
};

TEST_F(AboutTest, SystemInformationStartsTheToolOfThePrefixMaximizedWithWine) {
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(c.label);
    // A prefix for each case keeps the tool written for one case from being found in the next.
    FakeWinePrefix own_prefix;
    if (c.file) own_prefix.write_file(c.file, "MZ");
    RecordingProgram wine("wine");
    run([&](w_about& w, QWidget*) {
      click(w.cb_1);
      EXPECT_TRUE(w.is_open());  // the box stays
    });
    // Without the tool the click has no effect at all: no message and no call to wine.
    if (!c.started) {
      EXPECT_TRUE(dialogs().asked.empty());
      EXPECT_TRUE(wine.calls().empty());
      continue;
    }
    ASSERT_TRUE(wine.wait_for_calls(1));
    const auto calls = wine.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<std::string>{"start", "/max", w_about::kSystemInformation}));
    // The tool has to run in the prefix it was found in, not in another one from the environment.
    EXPECT_EQ(calls[0].wineprefix, own_prefix.path());
  }
}
