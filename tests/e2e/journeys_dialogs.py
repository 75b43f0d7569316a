"""Journeys through the small dialogs: the about box and the feedback mail."""

import os
import time

import atspi_driver as d
import journeys_tools as tools

ABOUT = "关于" + "Vanteo家庭理财 4.59 "
MAIL = "发送 Outlook Express 电子邮件"
MAIL_WARNING = "Vanteo家庭理财 4.59  发送电子邮件"
SUPPORT = "support@vanteo.example"
SUBJECT = "Vanteo家庭理财 4.59 意见反馈"
BODY = "退出时的备份很好用。\n希望增加导出功能！"
TOOL = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSINFO\\MSINFO32.EXE"

# Records each call in <folder>/calls/<name>.<n>: the arguments, NUL-separated.
RECORDER = """#!/bin/sh
d="$(dirname "$0")/calls"
mkdir -p "$d"
f="$d/$(basename "$0").$(date +%s%N)"
{ for a in "$@"; do printf '%s\\0' "$a"; done; } > "$f.part" && mv "$f.part" "$f"
"""


def recorders(folder, names):
    os.makedirs(folder, exist_ok=True)
    for name in names:
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(RECORDER)
        os.chmod(path, 0o755)


def recorded(folder, name, count=1, timeout=d.TIMEOUT):
    """The argument lists of the first count calls of the recorded program, once made."""
    calls = os.path.join(folder, "calls")

    def probe():
        if not os.path.isdir(calls):
            return None
        files = sorted(f for f in os.listdir(calls)
                       if f.startswith(name + ".") and not f.endswith(".part"))
        if len(files) < count:
            return None
        out = []
        for f in files[:count]:
            raw = open(os.path.join(calls, f), "rb").read().decode("utf-8")
            out.append(raw.split("\0")[:-1])
        return out

    return d.wait_for(probe, f"{count} call(s) of {name}", timeout)


def add_journeys(suite, q, h):
    @suite.add("about_and_feedback", needs=["password changed"])
    def about_and_feedback(suite, j):
        # A Windows of this machine with the System Information tool and no mail client
        # registered; wine, the browser opener and the mail hand-over record their calls.
        prefix = os.path.join(q.work, "wine-about")
        tool = os.path.join(prefix, "drive_c", "Program Files", "Common Files",
                            "Microsoft Shared", "MSINFO", "MSINFO32.EXE")
        os.makedirs(os.path.dirname(tool), exist_ok=True)
        open(tool, "wb").write(b"MZ")
        open(os.path.join(prefix, "system.reg"), "w").write("WINE REGISTRY Version 2\n")
        fakes = os.path.join(q.work, "fake-bin")
        recorders(fakes, ("wine", "xdg-open", "xdg-email"))
        env = q.env()
        env["WINEPREFIX"] = prefix
        env["PATH"] = fakes + os.pathsep + env.get("PATH", "")

        p, app = tools.signed_on(suite, q, h, j, env)
        j.step("帮助 → 关于 by keyboard")
        tools.menu_by_keyboard(app, h, "alt+h", "a")
        about = app.window(ABOUT, role="dialog")
        j.look(about, "about_box")
        labels = [n.name for n in about.find_all(role="label")]
        for wanted in ("Vanteo家庭理财 4.59 ", "发行日期:2005年10月17日", time.strftime("%Y-%m-%d"),
                       SUPPORT, "https://vanteo.example/", "感谢"):
            j.expect(wanted in labels, f"{wanted!r} among the labels {labels}")
        j.expect("OICQ:" not in [n.name for n in about.find_all(role="label") if n.showing],
                 "the messenger row is hidden")

        j.step("系统信息 starts the tool of the prefix with wine")
        h.button(about, "系统信息").press()
        j.expect_equal(recorded(fakes, "wine")[0], ["start", "/max", TOOL], "wine's arguments")
        about = app.window(ABOUT, role="dialog")

        j.step("感谢 opens its page in the browser")
        h.x_click(about.find(role="label", name="感谢"))
        j.expect_equal(recorded(fakes, "xdg-open")[0], ["https://vanteo.example/thanks.html"],
                       "the browser's arguments")

        j.step("the support address opens the feedback mail")
        h.x_click(about.find(role="label", name=SUPPORT))
        box, text = h.message_box(app, MAIL_WARNING, j, "mail_client_warning")
        j.expect(text.startswith("当前系统没有设置 Outlook Express 为默认邮件邮件程序。"),
                 f"the warning: {text!r}")
        d.answer(box)
        mail = app.window(MAIL, role="dialog")
        j.expect_equal(h.edit(mail, "收件人").text, SUPPORT, "the recipient")
        j.expect_equal(h.edit(mail, "主题").text, SUBJECT, "the subject")
        body = h.edit(mail, "邮件内容")
        body.type(BODY)
        j.look(mail, "feedback_mail")
        h.button(mail, "发送(S)").press()
        app.window_gone(MAIL)
        j.expect_equal(recorded(fakes, "xdg-email")[0],
                       ["--utf8", "--subject", SUBJECT, "--body", BODY, SUPPORT],
                       "what the mail client received")

        j.step("the about box is back; Esc closes it")
        about = app.window(ABOUT, role="dialog")
        j.shot("about_again")
        d.give_focus(ABOUT)
        d.xdotool("key", "--clearmodifiers", "Escape")
        app.window_gone(ABOUT)
        h.exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")
