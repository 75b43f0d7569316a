"""The data upgrade: an upgrade database registered as the user data source hbupd with
odbcinst, both kinds of content copied into qovi.mdb from the menu, refused rows in the grid."""

import os
import subprocess

import atspi_driver as d
import journeys_tools as tools

TITLE = "从 Beta 1 版升级到 Beta 2 版"
PRICES = 300000


def register_hbupd(j, database):
    """As the README says: a template with the driver and the file, installed for this user."""
    template = database + ".dsn"
    with open(template, "w", encoding="utf-8") as f:
        f.write(f"[hbupd]\nDriver=SQLite3\nDatabase={database}\nStepAPI=1\n")
    r = subprocess.run(["odbcinst", "-i", "-s", "-h", "-f", template], capture_output=True,
                       text=True, timeout=20)
    j.expect_equal(r.returncode, 0, f"odbcinst -i -s -h: {r.stdout.strip()} {r.stderr.strip()}")


def make_upgrade_database(path):
    if os.path.exists(path):
        os.remove(path)
    sql = (
        "CREATE TABLE ypgs (gsdm TEXT, gsmc TEXT, dz TEXT, dh TEXT, wz TEXT, bz TEXT);"
        "INSERT INTO ypgs VALUES ('G1', '中国集邮总公司', '北京', '010-1', NULL, NULL);"
        "INSERT INTO ypgs VALUES ('G2', '上海邮票公司', '上海', NULL, NULL, NULL);"
        "INSERT INTO ypgs VALUES ('G3', NULL, NULL, NULL, NULL, '名称丢了');"
        "INSERT INTO ypgs VALUES ('G1', '重复的代码', NULL, NULL, NULL, NULL);"
        "CREATE TABLE hbphtr (bh TEXT, mc TEXT, jg REAL, rq TEXT, bz TEXT);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < "
        f"{PRICES}) INSERT INTO hbphtr SELECT 'P' || i, '邮票 ' || i, i * 0.5, '2024-01-01', "
        "NULL FROM c;")
    subprocess.run(["sqlite3", path, sql], check=True, timeout=120)


def counters(dlg):
    """The three counts, each the label after its caption in the group 升级数据."""
    group = dlg.find(role="panel", name="升级数据")
    labels = [c.name for c in group.children() if c.role == "label"]
    if len(labels) != 6:
        raise d.StepFailed(f"the labels of 升级数据: {labels}")
    return tuple(labels[1::2])


def press_when_enabled(button):
    """After a message box the dialog enables 开始 again: wait for that, as a person would."""
    d.wait_for(lambda: button.enabled or None, f"{button.name} to be enabled")
    button.press()


def add_journeys(suite, q, h):
    @suite.add("data_upgrade", needs=["password changed"])
    def data_upgrade(suite, j):
        work = os.path.join(q.work, "upgrade")
        os.makedirs(work, exist_ok=True)
        upd = os.path.join(work, "upd.db")
        make_upgrade_database(upd)
        j.step("hbupd registered with odbcinst")
        register_hbupd(j, upd)

        p, app = tools.signed_on(suite, q, h, j)
        j.step("管理 → 数据升级 by keyboard")
        tools.menu_by_keyboard(app, h, "alt+m", "g")
        dlg = app.window(TITLE, role="dialog")
        j.look(dlg, "upgrade_dialog")
        j.expect_equal(counters(dlg), ("n", "n", "n"), "the counters before a transfer")
        start, stop = h.button(dlg, "开始(S)"), h.button(dlg, "停止(T)")
        j.expect(start.enabled and not stop.enabled, "开始 enabled, 停止 not")

        j.step("邮票公司资料: two rows refused")
        press_when_enabled(start)
        box, text = h.message_box(app, TITLE, j, "stamp_companies_done")
        j.expect_equal(text, "升级成功!", "the success message")
        d.answer(box)
        dlg = app.window(TITLE, role="dialog")
        j.expect_equal(counters(dlg), ("4", "2", "2"), "read, written, in error")
        j.look(dlg, "upgrade_with_errors")

        j.step("市场价格行情, watched while it runs")
        listing = dlg.find(role="list", name="需要升级的内容")
        d.give_focus(TITLE)
        listing.acc.get_component_iface().grab_focus()
        d.wait_for(lambda: listing.focused or None, "the list to have the focus", 5)
        d.xdotool("key", "--clearmodifiers", "Down")
        d.wait_for(lambda: listing.children()[1].has_state(d.Atspi.StateType.SELECTED) or None,
                   "市场价格行情 to be selected", 5)
        press_when_enabled(start)
        d.wait_for(lambda: stop.enabled or None, "停止 to be enabled while the rows move", 30)
        j.shot("upgrade_running")
        box, text = h.message_box(app, TITLE, j, "prices_done", timeout=120)
        j.expect_equal(text, "升级成功!", "the success message")
        d.answer(box)
        dlg = app.window(TITLE, role="dialog")
        n = str(PRICES)
        j.expect_equal(counters(dlg), (n, n, "0"), "every price written")

        db = os.path.join(q.folder, "qovi.mdb")
        j.expect_equal(h.sqlite(db, "SELECT gsdm FROM ypgs ORDER BY gsdm;").split(), ["G1", "G2"],
                       "the stamp companies in qovi.mdb")
        j.expect_equal(h.sqlite(db, "SELECT COUNT(*), SUM(jg) FROM hbphtr;").strip(),
                       f"{PRICES}|{PRICES * (PRICES + 1) / 4}", "the prices in qovi.mdb")

        j.step("a second run finds the content there")
        press_when_enabled(start)
        box, text = h.message_box(app, TITLE, j, "already_there")
        j.expect_equal(text, "需要升级的内容已经存在!", "the message")
        d.answer(box)
        dlg = app.window(TITLE, role="dialog")
        h.button(dlg, "退出(X)").press()
        app.window_gone(TITLE)
        h.exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")
