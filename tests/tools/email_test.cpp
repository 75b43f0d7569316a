/*
 * Drives the two mail windows from opening to the hand-over of a message: w_email starts out
 * addressed to support, w_email2 to the address in its parameter. On opening, a window reads the
 * mailto command from system.reg in the fake prefix and warns unless it names the expected client.
 * Send trims the three texts and either refuses an empty one or passes them to f_sendmail, which
 * starts xdg-email. The warnings and refusals gather in dialogs().asked and the messages in
 * f_sendmail_calls(), so loops over cases clear both as needed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/message_codes.h"
#include "hbforms.h"
#include "outside/f_sendmail.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/fake_wine_prefix.h"
#include "support/modal_driver.h"
#include "support/recording_program.h"
#include "support/screenshot.h"
#include "support/test_runtime.h"
#include "support/type_text.h"
#include "tools/w_email.h"
#include "tools/w_email2.h"

namespace {

using testing_support::dialogs;

constexpr const char* kWarningText =
    "当前系统没有设置 Outlook Express 为默认邮件邮件程序。\n\n您可能不能从这里正常发送电子邮件!";

// The mailto command as system.reg holds it: the value text with \ and " escaped.
std::string mailto_key(const std::string& value_line) {
  // The registry file doubles each backslash in a key path and C++ doubles it again, so four here
  // are two in the file and one in the key itself.
  return "[Software\\\\Classes\\\\mailto\\\\shell\\\\open\\\\command] 1600000000\n"
         "#time=1d6a2b3c4d5e6f7\n" +
         value_line + "\n";
}

// With reg unset the file holds no mailto key, which is different from a key that lacks its
// default value.
struct ClientCase {
  const char* label;
  std::optional<std::string> reg;  // the key in system.reg; nullopt: none
  bool warned;
};

// No warning needs msimn.exe in quotes, in upper or lower case, followed by an argument of the
// right length. "/mailurl:%1" has 11 characters; one more blank makes 12 and "/mail:%1" has 8, and
// both of these warn. The unquoted command warns although its argument fits.
const ClientCase kClientCases[] = {
    {"msimn_quoted_11_byte_argument",
     mailto_key(R"(@="\"C:\\Program Files\\Outlook Express\\msimn.exe\" /mailurl:%1")"), false},
    {"upper_case",
     mailto_key(R"(@="\"C:\\PROGRAM FILES\\OUTLOOK EXPRESS\\MSIMN.EXE\" /MAILURL:%1")"), false},
    {"expandable_string",
     mailto_key(R"(@=str(2):"\"%ProgramFiles%\\Outlook Express\\msimn.exe\" /mailurl:%1")"), false},
    {"longer_argument",
     mailto_key(R"(@="\"C:\\Program Files\\Outlook Express\\msimn.exe\" /mailurl:%1 ")"), true},
    {"shorter_argument",
     mailto_key(R"(@="\"C:\\Program Files\\Outlook Express\\msimn.exe\" /mail:%1")"), true},
    {"unquoted", mailto_key(R"(@="C:\\Program Files\\Outlook Express\\msimn.exe /mailurl:%1")"),
     true},
    {"another_client", mailto_key(R"(@="/usr/bin/thunderbird -compose \"%1\"")"), true},
    {"key_without_default_value", mailto_key(R"("other"="x")"), true},
    {"no_key", std::nullopt, true},
};

class EmailTest : public ::testing::Test {
 protected:
  FakeWinePrefix prefix;
  RecordingProgram mail_client{"xdg-email"};

  void SetUp() override {
    hbforms::load();
    reset_globals();
    rt::set_screen_size_override(1024, 768);
    f_sendmail_clear_calls();
    // The first case is one without a warning, so tests that do not care about the client start
    // with no message from the opening.
    expect_client(kClientCases[0]);
  }
  void TearDown() override { reset_globals(); }

  // The file is written even when there is no key, so the key of an earlier case cannot stay in
  // force.
  void expect_client(const ClientCase& c) const {
    if (c.reg)
      prefix.write_system_reg(*c.reg);
    else
      prefix.write_system_reg("");
  }

  // Opens the window (with parm for w_email2) and runs step inside it, active.
  static void run(const std::string& cls, const std::function<void(w_email&)>& step,
                  const std::optional<std::string>& parm = std::nullopt) {
    // Both classes are handled as w_email, which gives the steps the same fields and buttons for
    // either window.
    ModalDriver driver;
    driver.then_window(cls, [&](QWidget* modal) {
      modal->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
      step(static_cast<w_email&>(*rt::Window::of(modal)));
      // Steps that pressed Send or Cancel may have closed the window already, so it is looked up
      // again before it is closed.
      if (rt::Window* w = rt::find_open_window(cls)) w->close();
    });
    // The presence of parm decides, not its content: an empty string still opens the window with a
    // parameter.
    if (parm)
      rt::open_window_with_parm(cls, *parm);
    else
      rt::open_window(cls);
    EXPECT_EQ(driver.remaining(), 0);
    EXPECT_EQ(rt::find_open_window(cls), nullptr);
  }

  // Types over a field's text as a person would; a line break is Enter. (Tab leaves the
  // body, so a text with tabs is put in directly.)
  static void replace_text(QWidget* field, const std::string& text) {
    field->setFocus();
    // Ctrl+A and Delete clear the text the window opened with, so typing does not add to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    // The cast holds only for the body field, so a text with tabs may be given for mle_1 alone.
    if (text.find('\t') != std::string::npos) {
      static_cast<rt::MultiLineEdit*>(field)->set_text(text);
      return;
    }
    // Each pass types the part before a line break and then presses Enter; the rest follows after
    // the loop. "\n\n" becomes two Enters with nothing typed between them.
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
      type_text(field, text.substr(start, nl - start));
      QTest::keyClick(field, Qt::Key_Return);
    }
    type_text(field, text.substr(start));
  }

  // Expects exactly one message, so dialogs().asked has to be empty before Send is pressed. The
  // focus must land in the body whichever field was empty.
  static void expect_refused(w_email& w) {
    ASSERT_EQ(dialogs().asked.size(), 1u);
    EXPECT_EQ(dialogs().asked[0].title, "错误");
    EXPECT_EQ(dialogs().asked[0].text, message_text("E00100"));
    EXPECT_EQ(dialogs().asked[0].icon, rt::Icon::StopSign);
    EXPECT_TRUE(w.is_open());
    EXPECT_TRUE(w.mle_1->hasFocus());
    EXPECT_TRUE(f_sendmail_calls().empty());
  }
};

}  // namespace

TEST_F(EmailTest, MailClientTestWarnsUnlessTheCommandEndsInTheExpectedClient) {
  for (const char* cls : {"w_email", "w_email2"}) {
    for (const ClientCase& c : kClientCases) {
      SCOPED_TRACE(std::string(cls) + " " + c.label);
      expect_client(c);
      // The list outlives a window, so without this the message of the previous case would be
      // counted again.
      dialogs().asked.clear();
      run(
          cls,
          [&](w_email& w) {
            EXPECT_TRUE(w.is_open());  // usable either way
            if (!c.warned) {
              EXPECT_TRUE(dialogs().asked.empty());
              return;
            }
            // Checked before asked[0] is read, since the list is empty when no warning came.
            ASSERT_EQ(dialogs().asked.size(), 1u);
            const auto& a = dialogs().asked[0];
            EXPECT_EQ(a.title, "Vanteo家庭理财 4.59  发送电子邮件");  // two blanks
            EXPECT_EQ(a.text, kWarningText);
            EXPECT_EQ(a.icon, rt::Icon::Exclamation);
            EXPECT_EQ(a.buttons, rt::Buttons::Ok);
          },
          std::string("someone@example.org"));
    }
  }
}

TEST_F(EmailTest, OpensAddressedToSupportWithTheFeedbackSubjectAndTheFocusInTheBody) {
  run("w_email", [&](w_email& w) {
    QWidget* modal = w.widget();
    EXPECT_EQ(w.title(), "发送 Outlook Express 电子邮件");
    EXPECT_FALSE(modal->windowIcon().isNull());
    EXPECT_EQ(w.sle_1->text(), gs_email);
    EXPECT_EQ(w.sle_2->text(), "Vanteo家庭理财 4.59 意见反馈");
    EXPECT_TRUE(w.mle_1->hasFocus());
    EXPECT_EQ(w.mle_1->toolTip(), "邮件发送成功以后保存在 Outlook Express 的“已发送邮件”中。");
    EXPECT_EQ(w.cb_1->text(), "发送(&S)");
    EXPECT_EQ(w.cb_2->text(), "取消");
    // With no default button, Enter is left to the body and cannot press Send.
    EXPECT_EQ(w.default_button(), nullptr);
    // Tab order: subject, body, Send, Cancel; the recipient only with the mouse.
    w.sle_2->setFocus();
    // Starting at the subject, four Tabs come back to it, so the full circle is seen to skip the
    // recipient.
    for (QWidget* next : std::vector<QWidget*>{w.mle_1, w.cb_1, w.cb_2, w.sle_2}) {
      // The key goes to whichever widget has the focus now, because each Tab moves it on.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    QTest::mouseClick(w.sle_1, Qt::LeftButton);
    EXPECT_TRUE(w.sle_1->hasFocus());
    // Enter in the body starts a new line.
    w.mle_1->setFocus();
    type_text(w.mle_1, "第一行");
    QTest::keyClick(w.mle_1, Qt::Key_Return);
    type_text(w.mle_1, "second");
    QTest::keyClick(w.mle_1, Qt::Key_Return, Qt::ControlModifier);  // as the hint says
    type_text(w.mle_1, "third");
    EXPECT_EQ(w.mle_1->text(), "第一行\nsecond\nthird");
    EXPECT_TRUE(w.is_open());
    save_screenshot(modal, "w_email");
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
    EXPECT_FALSE(w.is_open());
  });
  EXPECT_TRUE(f_sendmail_calls().empty());
}

// The sent_ texts are read only when sent is true; refused cases leave them empty.
struct SendCase {
  const char* label;
  const char *to, *subject, *body;  // typed over the opening texts
  bool sent;
  const char *sent_to, *sent_subject, *sent_body;
};

// Only blanks are trimmed, and only at the ends: "  两个  词 " keeps its inner pair. Tabs and line
// breaks count as text, so a body of "\n\n" is sent while one of four blanks is refused.
const SendCase kSendCases[] = {
    {"plain", "a@example.org", "主题", "正文", true, "a@example.org", "主题", "正文"},
    {"outer_blanks_dropped_inner_kept", "  a@example.org ", "  两个  词 ", " 正  文  ", true,
     "a@example.org", "两个  词", "正  文"},
    {"body_of_line_breaks", "a@example.org", "主题", "\n\n", true, "a@example.org", "主题", "\n\n"},
    {"tabs_stay", "a@example.org", "主题", "\t正文\t", true, "a@example.org", "主题", "\t正文\t"},
    {"subject_of_blanks", "a@example.org", "   ", "正文", false, "", "", ""},
    {"empty_recipient", "", "主题", "正文", false, "", "", ""},
    {"empty_body", "a@example.org", "主题", "", false, "", "", ""},
    {"body_of_blanks", "a@example.org", "主题", "    ", false, "", "", ""},
};

TEST_F(EmailTest, SendHandsTheTrimmedTextsOnOrRefusesAnEmptyField) {
  for (const SendCase& c : kSendCases) {
    SCOPED_TRACE(c.label);
    f_sendmail_clear_calls();
    dialogs().asked.clear();
    run("w_email", [&](w_email& w) {
      replace_text(w.sle_1, c.to);
      replace_text(w.sle_2, c.subject);
      replace_text(w.mle_1, c.body);
      // Moves the focus out of the body first, so that the focus expect_refused() finds there must
      // come from the refusal.
      w.sle_2->setFocus();
      QTest::mouseClick(w.cb_1, Qt::LeftButton);
      if (c.sent) {
        EXPECT_FALSE(w.is_open());
        return;
      }
      expect_refused(w);
      // A refusal leaves the fields untrimmed; the outer blanks are still there for the user to
      // correct.
      EXPECT_EQ(w.sle_1->text(), c.to);  // the texts as typed
      EXPECT_EQ(w.sle_2->text(), c.subject);
      EXPECT_EQ(w.mle_1->text(), c.body);
    });
    // expect_refused() has already seen that nothing was sent.
    if (!c.sent) continue;
    ASSERT_EQ(f_sendmail_calls().size(), 1u);
    EXPECT_EQ(f_sendmail_calls()[0].to, c.sent_to);
    EXPECT_EQ(f_sendmail_calls()[0].subject, c.sent_subject);
    EXPECT_EQ(f_sendmail_calls()[0].body, c.sent_body);
  }
}

// The recipient and the body carry characters a shell would act on, and the body a line break too.
// Each text must still arrive whole as one argument.
TEST_F(EmailTest, TheMailClientReceivesTheThreeTextsAsSeparateArguments) {
  const std::string to = "a@example.org;touch /tmp/qovi-x$(id)`id`|&'\"";
  run("w_email", [&](w_email& w) {
    replace_text(w.sle_1, to);
    replace_text(w.mle_1, "第一行\n$HOME `id` 'x\"");
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  // The mail program is a process of its own, so its record may come after the window has closed.
  ASSERT_TRUE(mail_client.wait_for_calls(1));
  // The subject was not typed over, so the opening one is expected; the recipient follows the
  // options as the last argument.
  EXPECT_EQ(mail_client.calls()[0].args,
            (std::vector<std::string>{"--utf8", "--subject", "Vanteo家庭理财 4.59 意见反馈",
                                      "--body", "第一行\n$HOME `id` 'x\"", to}));
}

TEST_F(EmailTest, AddressedWindowTakesTheRecipientFromItsParameter) {
  run(
      "w_email2",
      [&](w_email& w) {
        EXPECT_EQ(w.class_name(), "w_email2");
        EXPECT_EQ(w.title(), "发送 Outlook Express 电子邮件");
        EXPECT_EQ(w.sle_1->text(), "friend@example.org");
        EXPECT_EQ(w.sle_2->text(), "");
        // The recipient is already filled in, so the focus starts at the first empty field, the
        // subject.
        EXPECT_TRUE(w.sle_2->hasFocus());
        type_text(w.mle_1, "你好");
        QTest::mouseClick(w.cb_1, Qt::LeftButton);  // no subject yet
        expect_refused(w);
        // The later checks need a clean list after the refusal that was just provoked.
        dialogs().asked.clear();
        // The refusal has put the focus in the body, so it has to be moved back to the missing
        // subject.
        w.sle_2->setFocus();
        type_text(w.sle_2, "问候");
        QTest::mouseClick(w.cb_1, Qt::LeftButton);
        EXPECT_FALSE(w.is_open());
      },
      std::string("friend@example.org"));
  // One call in all: the first press of Send added none.
  ASSERT_EQ(f_sendmail_calls().size(), 1u);
  EXPECT_EQ(f_sendmail_calls()[0].to, "friend@example.org");
  EXPECT_EQ(f_sendmail_calls()[0].subject, "问候");
  EXPECT_EQ(f_sendmail_calls()[0].body, "你好");
}

// The parameter is passed but empty, so the recipient is the first field left to fill and gets the
// focus, unlike in the test above.
TEST_F(EmailTest, AddressedWindowWithoutAnAddressPutsTheFocusInTheRecipient) {
  run(
      "w_email2",
      [&](w_email& w) {
        EXPECT_EQ(w.sle_1->text(), "");
        EXPECT_EQ(w.sle_2->text(), "");
        EXPECT_TRUE(w.sle_1->hasFocus());
      },
      std::string());
}
