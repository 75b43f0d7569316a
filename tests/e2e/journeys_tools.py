"""Journeys through the maintenance dialogs: restore from a backup, the start-up-entry check."""

import filecmp
import os
import shutil
import time

import atspi_driver as d

RESTORE = "恢复数据"
FAILED = "数据恢复失败! 请重试。"
DONE = "数据恢复成功! 请重新启动系统。"
MARKER = "e2e-marker"


def menu_by_keyboard(app, h, *keys):
    """Opens a menu entry as a person does with the keyboard (Alt + the menu's letter, then
    the entry's letter): a press through the accessibility bus would block on a modal window."""
    h.frame_of(app)
    d.give_focus(h.APPNAME)
    for k in keys:
        d.xdotool("key", "--clearmodifiers", k)


def signed_on(suite, q, h, j, env=None):
    # An earlier journey may have pointed the data source elsewhere: register it again.
    h.set_ini(os.path.join(q.folder, "hb.ini"), "main", {"odbcregflg": "1"})
    p = suite.start([q.exe, "--folder", q.folder], env=env or q.env())
    app = suite.app(p)
    h.frame_of(app)
    h.sign_on(app, j, "admin", h.NEW_PASSWORD)
    app.window_gone(h.LOGIN, role="dialog")
    h.wait_status_user(app, "admin")
    return p, app


def add_journeys(suite, q, h):
    @suite.add("restore_from_backup", needs=["password changed"])
    def restore_from_backup(suite, j):
        db = os.path.join(q.folder, "qovi.mdb")
        work = os.path.join(q.work, "restore")
        os.makedirs(work, exist_ok=True)
        # A backup that differs from the live data by one marker row, and a text file.
        marked = os.path.join(work, "marked.bak")
        shutil.copy(db, marked)
        h.sqlite_write(marked, "INSERT INTO data (uid, uname, data, qx, memo, ldate) VALUES "
                               f"('{MARKER}', '标记', 'x', 2, '增加用户', '2024-01-01 00:00:00');")
        notes = os.path.join(work, "notes.bak")
        with open(notes, "w", encoding="utf-8") as f:
            f.write("这不是数据库\n")

        p, app = signed_on(suite, q, h, j)
        before = open(db, "rb").read()
        j.step("管理 → 恢复数据 by keyboard")
        menu_by_keyboard(app, h, "alt+m", "r")
        dlg = app.window(RESTORE, role="dialog")
        j.look(dlg, "restore_dialog")
        path = h.edit(dlg, "备份文件路径")
        j.expect_equal(path.text, q.ini()["main"]["backup"], "the path from [main] backup")
        start = h.button(dlg, "开始(S)")
        j.expect(start.enabled, "开始 enabled at open")

        j.step("a text file is refused before anything changes")
        path.type(notes)
        start.press()
        box, text = h.message_box(app, "提示", j, "refused_text_file")
        j.expect(text.startswith(FAILED) and "不是数据库文件" in text, f"the refusal: {text!r}")
        d.answer(box)
        dlg = app.window(RESTORE, role="dialog")
        j.expect(p.running(), "the program still runs")
        j.expect(open(db, "rb").read() == before, "qovi.mdb unchanged")

        j.step("the marked backup, confirmed")
        path.type(marked)
        start.press()
        box, text = h.message_box(app, h.APPNAME, j, "confirmation")
        j.expect_equal(text, f"是否将备份文件 {marked} 中的数据恢复到当前系统中?",
                       "the question")
        d.answer(box, ("是(Y)", "是"))
        box, text = h.message_box(app, "提示", j, "restored")
        j.expect_equal(text, DONE, "the success message")
        d.answer(box)
        j.expect_equal(p.wait_exit(15, "the program to end after the restore"), 0, "exit code")

        j.expect(filecmp.cmp(db, marked, shallow=False), "qovi.mdb is the chosen backup")
        safety = os.path.join(q.folder, "qovi" + time.strftime("%m%d") + ".mdb")
        j.expect(os.path.exists(safety) and open(safety, "rb").read() == before,
                 f"the safety copy {safety} holds the data as it was")
        backup = os.path.join(q.folder, "qovi.bak")
        j.expect(filecmp.cmp(backup, db, shallow=False), "the exit backup holds the restored data")
        for side in ("-journal", "-wal", "-shm"):
            j.expect(not os.path.exists(db + side), f"no {side} beside qovi.mdb")

        j.step("the next start works on the restored data")
        p, app = signed_on(suite, q, h, j)
        j.shot("restarted")
        found = h.sqlite(db, f"SELECT uid FROM data WHERE uid = '{MARKER}';").strip()
        j.expect_equal(found, MARKER, "the marker row")
        h.exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")

    @suite.add("startup_entry_check", needs=["password changed"])
    def startup_entry_check(suite, j):
        # A Windows of this machine with an alarming win.ini (GB18030, as Windows wrote it),
        # a harmless system.ini and three start-up programs.
        prefix = os.path.join(q.work, "wine")
        windows = os.path.join(prefix, "drive_c", "windows")
        os.makedirs(windows, exist_ok=True)
        with open(os.path.join(windows, "win.ini"), "wb") as f:
            f.write("[windows]\r\nload=\r\nrun=C:\\木马\\启动.exe\r\n".encode("gb18030"))
        with open(os.path.join(windows, "system.ini"), "w") as f:
            f.write("[boot]\nshell=Explorer.exe\n")
        with open(os.path.join(prefix, "system.reg"), "w") as f:
            f.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run] 1600000000\n"
                    "#time=1d6a2b3c4d5e6f7\n"
                    "\"zeta\"=\"z.exe\"\n\"Alpha\"=\"a.exe\"\n\"mid\"=\"m.exe\"\n")
        env = q.env()
        env["WINEPREFIX"] = prefix

        p, app = signed_on(suite, q, h, j, env)
        j.step("管理 → 启动项检查 by keyboard")
        menu_by_keyboard(app, h, "alt+m", "v")
        dlg = app.window("检查病毒/木马", role="dialog")
        j.look(dlg, "startup_entry_check")
        labels = [n.name for n in dlg.find_all(role="label")]
        j.expect("警报!load= run=C:\\木马\\启动.exe" in labels, f"the win.ini verdict among {labels}")
        j.expect("正常" in labels, f"the system.ini verdict among {labels}")
        runs = dlg.find(role="list", name="RUN列表")
        j.expect_equal([c.name for c in runs.children()], ["1 zeta", "2 Alpha", "3 mid"],
                       "the Run list")
        j.expect_equal(dlg.find(role="list", name="RunOnceEx列表").children(), [],
                       "the RunOnceEx list")
        d.give_focus("检查病毒/木马")
        d.xdotool("key", "--clearmodifiers", "Escape")
        app.window_gone("检查病毒/木马")
        h.exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")
