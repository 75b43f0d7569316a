#include "tools/w_email.h"

#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QShortcut>
#include <memory>

#include "common/globals.h"
#include "outside/f_centerwin.h"
#include "outside/f_msgbox.h"
#include "outside/f_sendmail.h"
#include "runtime/core/registry.h"
#include "runtime/core/text.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {

const bool registered = [] {
  rt::register_window("w_email", [] { return std::make_unique<w_email>(); });
  return true;
}();

constexpr const char* kIcon = ":/qovi/icons/Mail.ico";

}  // namespace

w_email::w_email() : w_email("w_email") {}

w_email::w_email(std::string class_name)
    : rt::Window(std::move(class_name), rt::WindowKind::Response) {}

void w_email::create() {
  setupUi(client());
  set_title("发送 Outlook Express 电子邮件");
  if (QFile::exists(kIcon)) widget()->setWindowIcon(QIcon(kIcon));
  wire();
}

void w_email::wire() {
  cb_1->clicked = [this] { cb_1_clicked(); };
  mle_1->mousemove = [this](int, int, int) { mle_1_mousemove(); };
  // The hint above the body promises Ctrl + Enter for a new line, as Enter gives one too.
  for (QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter})
    new QShortcut(
        QKeySequence(keys), mle_1, [this] { mle_1_ctrl_enter(); }, Qt::WidgetShortcut);
}

void w_email::mle_1_ctrl_enter() {
  mle_1->insertPlainText(QStringLiteral("\n"));
}

// The command ends in the client's program and an argument of 11 bytes: the first 9 of its
// last 22 bytes name the program.
bool w_email::mail_client_expected(const std::string& command) {
  return rt::upper(rt::left_bytes(rt::right_bytes(command, 22), 9)) == "MSIMN.EXE";
}

void w_email::open() {
  f_centerwin(this);
  sle_1->set_text(gs_email);
  sle_2->set_text(gs_appname + "意见反馈");
  mle_1->setFocus();
  std::string ls_command;
  rt::registry_get(kMailtoCommandKey, "", ls_command);
  if (!mail_client_expected(ls_command))
    rt::messagebox(gs_appname + " 发送电子邮件",
                   "当前系统没有设置 Outlook Express 为默认邮件邮件程序。\n\n"
                   "您可能不能从这里正常发送电子邮件!",
                   rt::Icon::Exclamation, rt::Buttons::Ok);
  inv_tooltip.addtool(mle_1, "邮件发送成功以后保存在 Outlook Express 的“已发送邮件”中。", 0);
}

void w_email::mle_1_mousemove() {
  tooltip.relaymsg(mle_1);
}

void w_email::cb_1_clicked() {
  cb_1->ancestor_clicked();
  const std::string to = rt::trim(sle_1->text());
  const std::string subject = rt::trim(sle_2->text());
  const std::string body = rt::trim(mle_1->text());
  if (to.empty() || subject.empty() || body.empty()) {
    f_dbmsgbox("错误", "E00100", "s");
    mle_1->setFocus();
    return;
  }
  f_sendmail(to, subject, body);
  close();
}
