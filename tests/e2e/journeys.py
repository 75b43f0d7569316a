"""What a person does with the installed qovi, checked on the screen and on disk.

Started by run_e2e.sh inside a private X server and D-Bus session; see there.
"""

import argparse
import configparser
import filecmp
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atspi_driver as d  # noqa: E402
import journeys_dialogs  # noqa: E402
import journeys_pipeline  # noqa: E402
import journeys_tools  # noqa: E402
from harness import Suite  # noqa: E402

APPNAME = "Vanteo家庭理财 4.59 "
LOGIN = "登录系统"
INITIAL_PASSWORD = "5807"
NEW_PASSWORD = "Qv-e2e.4711"
TEN_COLUMNS = [
    ("lcrjhtr", "buchong"), ("zzmr", "daoqilixi"), ("lzmr", "daoqilixi"), ("pbhtr", "beizu"),
    ("lzhtr", "beizu"), ("lzhtr", "aptype"), ("pbhtr", "tormb"), ("lcrjhtr", "jzdate"),
    ("book", "star"), ("book", "language"),
]
# The texts that the program shows for its message codes.
E00122 = "用户名或密码错误,或者该用户不存在!"
E00130 = "密码已经修改成功!"
E00131 = "用户已经增加成功!"
E00082 = "用户资料已经保存成功!"
ADD_USER = "增加用户"
USER_LIST = "修改/删除用户"
HELP_TITLE = "Vanteo家庭理财 帮助"
ITEM_ROLES = ("tree item", "list item", "table cell", "page tab", "push button")


class Qovi:
    """Paths and start-up of the installed program."""

    def __init__(self, prefix, work):
        self.prefix = os.path.realpath(prefix)
        self.exe = os.path.join(prefix, "bin", "qovi")
        self.work = work
        self.folder = os.path.join(work, "folder")
        self.home = os.environ["HOME"]
        self.odbcini = os.environ["ODBCINI"]

    def env(self):
        env = os.environ.copy()
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def start(self, suite, folder=None):
        return suite.start([self.exe, "--folder", folder or self.folder], env=self.env())

    def ini(self, folder=None):
        return read_ini(os.path.join(folder or self.folder, "hb.ini"))


OWN_LIBRARIES = ("libruntime_core", "libruntime_ui", "libhbapp", "liboutside", "libhbforms",
                 "libhbpipe")


def own_files_outside_prefix(pid, prefix):
    """The program and its own libraries as the process mapped them, where not from prefix."""
    paths = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            parts = line.split(None, 5)
            if len(parts) == 6 and parts[5].startswith("/"):
                paths.add(parts[5].strip())
    own = [p for p in paths if os.path.basename(p).startswith(OWN_LIBRARIES) or
           os.path.basename(p) == "qovi"]
    return sorted(p for p in own if not os.path.realpath(p).startswith(prefix + os.sep))


def read_ini(path):
    """The ini file as {section: {key: value}}, names in lower case, as the program reads it."""
    raw = open(path, "rb").read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("gb18030")
    out, section = {}, None
    for line in text.splitlines():
        s = line.strip()
        if s.startswith("[") and "]" in s:
            section = out.setdefault(s[1:s.index("]")].strip().lower(), {})
        elif section is not None and "=" in s and not s.startswith(";"):
            k, v = s.split("=", 1)
            section.setdefault(k.strip().lower(), v.strip())
    return out


def ini_value(ini, section, key):
    return ini.get(section, {}).get(key)


def sqlite(db, sql):
    r = subprocess.run(["sqlite3", "-readonly", "-cmd", ".timeout 3000", db, sql],
                       capture_output=True, text=True, timeout=20)
    if r.returncode != 0:
        raise d.StepFailed(f"sqlite3 {sql!r}: {r.stderr.strip()}")
    return r.stdout


def sqlite_write(db, sql):
    r = subprocess.run(["sqlite3", "-cmd", ".timeout 3000", db, sql],
                       capture_output=True, text=True, timeout=20)
    if r.returncode != 0:
        raise d.StepFailed(f"sqlite3 {sql!r}: {r.stderr.strip()}")


def edit(window, name):
    """A one-line edit by its accessible name (plain or masked)."""
    return window.find(match=lambda n: n.name == name and n.role in ("text", "password text",
                                                                     "entry"))


def button(window, caption):
    return window.find(role="push button", name=caption)


def check_box(window, caption):
    return window.find(role="check box", name=caption)


def message_box(app, title, j, label, timeout=d.TIMEOUT):
    box = app.window(title, role="alert", timeout=timeout)
    j.look(box, label)
    return box, d.message_text(box)


def frame_of(app, timeout=d.TIMEOUT):
    return app.window(APPNAME, role="frame", timeout=timeout)


def x_stack():
    """Top-level X windows, top-most first."""
    r = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True,
                       timeout=10)
    ids = []
    for line in r.stdout.splitlines():
        line = line.strip()
        if line.startswith("0x"):
            ids.append(int(line.split()[0], 16))
    return ids


def sign_on(app, j, user, password, tick_save=None):
    login = app.window(LOGIN, role="dialog")
    d.give_focus(LOGIN)
    edit(login, "登陆用户名").type(user)
    edit(login, "密码").type(password)
    if tick_save is not None:
        box = check_box(login, "保存密码(S)")
        if box.checked != tick_save:
            box.press()
            d.wait_for(lambda: box.checked == tick_save, "保存密码 to change", 5)
    button(login, "确定(O)").press()
    return login


def exit_from_menu(app, j):
    """系统 → the entry at position 2 of the first drop-down."""
    frame = frame_of(app)
    bar = frame.find(role="menu bar")
    first = d.wait_for(lambda: next(iter(bar.children()), None),
                       "the first drop-down of the menu bar")
    j.expect_equal(first.name, "系统(S)", "the first menu")
    popup = first.find(match=lambda n: n.role in ("popup menu", "menu"))
    items = d.wait_for(lambda: popup.children() if len(popup.children()) > 2 else None,
                       "the entries of the first drop-down")
    entry = items[2]
    j.expect_equal(entry.name, "退出系统(X)", "the entry at position 2")
    j.step(f"menu {first.name} → {entry.name}")
    entry.press()


def showing_exit_entry(frame):
    """The 退出系统 entry of the open 系统 drop-down, once it shows."""
    return frame.find(match=lambda n: n.name == "退出系统(X)" and n.showing, timeout=5)


def click_at(extents):
    x, y, w, h = extents
    d.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
    d.xdotool("click", "1")


def wait_status_user(app, user):
    """The status bar's second panel (the bar is a window of its own, docked on the frame)."""
    wanted = "用户名：" + user

    def second_panel():
        bar = next((w for w in app.children() if w.name == "状态栏"), None) or \
            next(iter(app.find_all(name="状态栏")), None)
        if bar is None:
            return None
        panels = [c for c in bar.children() if c.role in ("frame", "panel", "filler")]
        if len(panels) < 2:
            return None
        texts = [n.name for n in panels[1].walk() if n.role == "label" and n.name]
        return texts[0] if texts and texts[0] == wanted else None

    try:
        return d.wait_for(second_panel, f"the status bar's second panel to read {wanted!r}", 5)
    except d.StepFailed as e:
        labels = [n.name for n in app.find_all(role="label") if n.name.startswith("用户名")]
        raise d.StepFailed(f"{e}; labels seen: {labels}")


def after_sign_on_quiet(app, seconds=1.5):
    """The titles of the windows that show up within a moment after a sign-on."""
    seen = set()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        d.pump()
        for role, name in app.titles():
            seen.add((role, name))
        time.sleep(0.05)
    return seen


def admin_menu(app, j, key, title):
    """管理 → an entry, by its keys."""
    j.step(f"menu 管理 → {title}")
    journeys_tools.menu_by_keyboard(app, sys.modules[__name__], "alt+m", key)
    return app.window(title, role="dialog")


def add_user(app, j, dlg, uid, uname, password, label):
    d.give_focus(ADD_USER)
    edit(dlg, "用户名").type(uid)
    edit(dlg, "姓名").type(uname)
    edit(dlg, "密码").type(password)
    edit(dlg, "确认新密码").type(password)
    j.look(dlg, label)
    button(dlg, "确定").press()
    box, text = message_box(app, "恭喜", j, f"{label}_added")
    j.expect_equal(text, E00131, "the added message")
    d.answer(box)
    app.window_gone(ADD_USER, role="dialog")


def listed_cells(window):
    table = window.find(role="table", name="用户列表")
    return table, [n.name for n in table.find_all(role="table cell")]


def help_page(help_window, title, timeout=d.TIMEOUT):
    """The page pane of the help window once it shows the page of this title."""
    return help_window.find(match=lambda n: n.name == title and n.role not in ITEM_ROLES,
                            timeout=timeout)


def x_click(node):
    """A real click in the middle of the control, through the X server."""
    x, y, w, h = node.extents()
    d.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
    d.xdotool("click", "1")


def build_suite(args):
    suite = Suite(args.artifacts, args.work)
    q = Qovi(args.prefix, args.work)

    if args.selftest:

        @suite.add("harness")
        def harness(suite, j):
            """The harness itself, on a plain Qt dialog: find, type, press, answer."""
            p = suite.start([args.selftest], env=q.env())
            app = suite.app(p)
            dlg = app.window("最小对话框", role="dialog")
            j.shot("min_dialog")
            edit(dlg, "名称(N)：").type("张三")
            button(dlg, "确定(O)").press()
            box, text = message_box(app, "问候", j, "greeting")
            j.expect_equal(text, "你好，张三", "the greeting")
            d.answer(box)
            j.expect_equal(p.wait_exit(5, "min_dialog to end"), 0, "exit code")

        return suite

    @suite.add("first_start")
    def first_start(suite, j):
        p = q.start(suite)
        app = suite.app(p)
        frame = frame_of(app)
        login = app.window(LOGIN, role="dialog")
        j.step("everything of the program's own comes from the install")
        outside = own_files_outside_prefix(p.pid, q.prefix)
        j.expect_equal(outside, [], "the program's own files mapped from outside the prefix")
        for name in ("hb.ini", "qovi.mdb", "800600.bmp", "qovi.chm"):
            j.expect(os.path.exists(os.path.join(q.folder, name)), f"{name} in the new folder")
        j.look(login, "frame_and_login")
        lw, fw = d.x_window_ids(LOGIN), d.x_window_ids(APPNAME)
        stack = x_stack()
        if j.expect(lw and fw, "both windows on the X server"):
            # xwininfo lists the top-most window first.
            j.expect(min(stack.index(w) for w in lw if w in stack) <
                     min(stack.index(w) for w in fw if w in stack),
                     f"the sign-on window {lw} stands in front of the frame {fw}: {stack}")

        j.step("the tool bar and the key picture")
        for caption in ("登录系统", "修改密码", "退出系统"):
            frame.find(role="push button", name=caption)
        login.find(role="image", name="钥匙图标")

        j.step("a wrong password")
        sign_on(app, j, "admin", "not-the-password")
        box, text = message_box(app, LOGIN, j, "wrong_password")
        j.expect_equal(text, E00122, "the wrong-password message")
        d.answer(box)
        login = app.window(LOGIN, role="dialog")
        j.expect(login.showing, "the sign-on window stays")

        j.step("admin with the initial password")
        sign_on(app, j, "admin", INITIAL_PASSWORD)
        pref = app.window("用户喜好设置", role="dialog")
        j.look(pref, "customset")
        default = pref.find(name="默认设置：家庭理财(推荐)")
        j.expect(default.checked, "the default choice is selected at open")
        j.expect_equal(default.role, "radio button", "the role of the default choice")
        button(pref, "确定(O)").press()

        pwd = app.window("修改密码", role="dialog")
        j.look(pwd, "change_pwd")
        j.expect_equal(edit(pwd, "用户名").text, "admin", "the user name in 修改密码")
        d.give_focus("修改密码")
        edit(pwd, "新密码").type(NEW_PASSWORD)
        edit(pwd, "确认新密码").type(NEW_PASSWORD)
        button(pwd, "确定(O)").press()
        box, text = message_box(app, "恭喜", j, "congratulations")
        j.expect_equal(text, E00130, "the success message")
        d.answer(box)
        app.window_gone("修改密码")

        wait_status_user(app, "admin")
        j.shot("signed_on")

        ini = q.ini()
        j.expect_equal(ini_value(ini, "main", "odbcregflg"), "0", "[main] odbcregflg")
        j.expect_equal(ini_value(ini, "main", "frstflg"), "0", "[main] frstflg")
        j.expect_equal(ini_value(ini, "last", "whuizong"), "", "[last] whuizong after OK")
        odbc = configparser.ConfigParser(strict=False, interpolation=None)
        odbc.read(q.odbcini, encoding="utf-8")
        for dsn in ("qovi", "MS Access Database"):
            j.expect(odbc.has_section(dsn), f"data source [{dsn}] in {q.odbcini}")
        db = os.path.join(q.folder, "qovi.mdb")
        stored = sqlite(db, "SELECT data FROM data WHERE uid = 'admin';").strip()
        j.expect(stored != "", "admin has a stored password")
        for secret in (INITIAL_PASSWORD, NEW_PASSWORD):
            j.expect(secret not in stored, f"the data column does not hold {secret!r}")
        for table, column in TEN_COLUMNS:
            cols = [line.split("|")[1] for line in
                    sqlite(db, f"PRAGMA table_info({table});").splitlines() if "|" in line]
            j.expect(column in cols, f"column {table}.{column}")
        suite.facts.add("password changed")

        j.step("exit from the menu")
        before = set(os.listdir(q.folder))
        exit_from_menu(app, j)
        bye = app.window("退出系统", timeout=5)
        j.look(bye, "exit_window")
        j.expect_equal(bye.role, "frame", "the role of the exit window")
        labels = [n.name for n in bye.find_all(role="label")]
        j.expect("正在备份，请稍候..." in labels, f"the waiting text among {labels}")
        backup = os.path.join(q.folder, "qovi.bak")
        j.expect(backup in labels, f"the backup path {backup} among {labels}")
        rc = p.wait_exit(15, "the program to end after the exit window")
        j.expect_equal(rc, 0, "exit code")
        j.expect(os.path.exists(backup), "the backup file exists")
        if os.path.exists(backup):
            j.expect(filecmp.cmp(backup, db, shallow=False), "the backup equals qovi.mdb")
        j.expect_equal(ini_value(q.ini(), "main", "backup"), backup, "[main] backup")
        j.expect("qovi.bak" not in before, "no backup before the exit")
        for path, mode in ((q.folder, 0o700), (db, 0o600), (backup, 0o600)):
            if os.path.exists(path):
                j.expect_equal(oct(os.stat(path).st_mode & 0o7777), oct(mode), f"mode of {path}")

    @suite.add("second_start", needs=["password changed"])
    def second_start(suite, j):
        p = q.start(suite)
        app = suite.app(p)
        frame_of(app)
        app.window(LOGIN, role="dialog")
        j.step("the initial password is refused")
        sign_on(app, j, "admin", INITIAL_PASSWORD)
        box, text = message_box(app, LOGIN, j, "old_password")
        j.expect_equal(text, E00122, "the message for the old password")
        d.answer(box)
        j.step("the new password, with 保存密码 ticked")
        sign_on(app, j, "admin", NEW_PASSWORD, tick_save=True)
        app.window_gone(LOGIN, role="dialog")
        seen = after_sign_on_quiet(app)
        for title in ("用户喜好设置", "修改密码"):
            j.expect(not any(name == title for _, name in seen),
                     f"the first-run dialog {title} does not return")
        wait_status_user(app, "admin")
        ini_text = open(os.path.join(q.folder, "hb.ini"), "rb").read()
        j.expect(NEW_PASSWORD.encode() not in ini_text, "hb.ini holds no readable password")
        ini = q.ini()
        j.expect(ini_value(ini, "main", "savestr1") not in (None, "", "admin"),
                 "[main] savestr1 holds the saved name in its sealed form")
        j.expect(ini_value(ini, "main", "savestr2") not in (None, ""),
                 "[main] savestr2 holds the saved password")
        exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")

        j.step("third start: the saved login is filled in")
        p = q.start(suite)
        app = suite.app(p)
        login = app.window(LOGIN, role="dialog")
        j.shot("saved_login")
        j.expect_equal(edit(login, "登陆用户名").text, "admin", "the saved name")
        # A masked field tells its text to no one: signing on with it shows it was filled in.
        j.expect(check_box(login, "保存密码(S)").checked, "保存密码 ticked")
        button(login, "确定(O)").press()
        app.window_gone(LOGIN, role="dialog")
        wait_status_user(app, "admin")
        exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")

    @suite.add("single_instance", needs=["password changed"])
    def single_instance(suite, j):
        first = q.start(suite)
        app = suite.app(first)
        frame_of(app)
        app.window(LOGIN, role="dialog")
        ids = d.wait_for(lambda: d.x_window_ids(APPNAME), "the frame on the X server")
        wid = ids[-1]
        # Shrunk first, so that the maximizing shows.
        d.xdotool("windowsize", "--sync", str(wid), "640", "480")
        d.xdotool("windowmove", "--sync", str(wid), "40", "40")
        shrunk = d.x_geometry(wid)
        j.expect_equal((shrunk.get("w"), shrunk.get("h")), (640, 480), "the frame shrunk first")
        j.step("a second qovi")
        second = q.start(suite)
        started = time.monotonic()
        rc = second.wait_exit(5, "the second qovi to end")
        j.step(f"the second qovi ended after {time.monotonic() - started:.2f} s with {rc}")
        sw, sh = d.screen_size()

        def maximized():
            g = d.x_geometry(wid)
            return g if (g.get("w"), g.get("h"), g.get("x"), g.get("y")) == (sw, sh, 0, 0) \
                else None

        try:
            d.wait_for(maximized, "the first frame to fill the screen", 5)
        except d.StepFailed as e:
            j.expect(False, f"{e}: {d.x_geometry(wid)}, screen {sw}x{sh}")
        j.shot("raised")
        j.expect(first.running(), "the first qovi still runs")
        j.expect(d.x_viewable(wid), "the first frame is shown")
        j.expect_equal(d.x_window_ids(APPNAME), ids, "no second frame on the screen")

    @suite.add("user_administration", needs=["password changed"])
    def user_administration(suite, j):
        db = os.path.join(q.folder, "qovi.mdb")
        p = q.start(suite)
        app = suite.app(p)
        frame_of(app)
        sign_on(app, j, "admin", NEW_PASSWORD)
        app.window_gone(LOGIN, role="dialog")
        wait_status_user(app, "admin")

        j.step("an operator added from the menu; neither rights button chosen")
        dlg = admin_menu(app, j, "a", ADD_USER)
        add_user(app, j, dlg, "e2e_op", "测试 '员'", "op-pw 1", "add_user")
        j.expect_equal(sqlite(db, "SELECT uname, qx, memo FROM data WHERE uid = 'e2e_op';")
                       .strip(), "测试 '员'|2|增加用户", "the new operator's row")

        j.step("the list, and on to adding a second user from it")
        lst = admin_menu(app, j, "u", USER_LIST)
        _, cells = listed_cells(lst)
        j.expect("e2e_op" in cells and "admin" not in cells,
                 f"the list shows the operator but not the signed-on admin: {cells}")
        button(lst, "增加用户(A)").press()
        app.window_gone(USER_LIST, role="dialog")
        dlg = app.window(ADD_USER, role="dialog")
        add_user(app, j, dlg, "e2e_tmp", "临时", "tmp", "add_second")

        j.step("delete the second user and save")
        lst = admin_menu(app, j, "u", USER_LIST)
        table, cells = listed_cells(lst)
        j.look(lst, "user_list")
        cell = table.find(role="table cell", name="e2e_tmp")
        d.give_focus(USER_LIST)
        x_click(cell)
        button(lst, "删除(D)").press()
        box, text = message_box(app, APPNAME, j, "delete_question")
        j.expect_equal(text, "确实要删除被选中的用户吗?", "the delete question")
        d.answer(box, ("是(Y)",))
        d.wait_for(lambda: "e2e_tmp" not in listed_cells(lst)[1], "the row to leave the list")
        j.expect_equal(sqlite(db, "SELECT COUNT(*) FROM data WHERE uid = 'e2e_tmp';").strip(),
                       "1", "nothing deleted before Save")
        button(lst, "保存(S)").press()
        box, text = message_box(app, "恭喜", j, "saved")
        j.expect_equal(text, E00082, "the saved message")
        d.answer(box)
        j.expect_equal(sqlite(db, "SELECT uid FROM data ORDER BY uid;").split(),
                       ["admin", "e2e_op"], "the users after Save")
        button(lst, "退出(X)").press()
        app.window_gone(USER_LIST, role="dialog")
        exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")

        j.step("the new operator signs on and finds the list read-only")
        p = q.start(suite)
        app = suite.app(p)
        frame_of(app)
        sign_on(app, j, "e2e_op", "op-pw 1")
        app.window_gone(LOGIN, role="dialog")
        wait_status_user(app, "e2e_op")
        lst = admin_menu(app, j, "u", USER_LIST)
        j.look(lst, "operator_list")
        _, cells = listed_cells(lst)
        j.expect("admin" in cells and "e2e_op" not in cells, f"the operator's list: {cells}")
        for caption in ("保存(S)", "删除(D)", "增加用户(A)"):
            j.expect(not button(lst, caption).enabled, f"{caption} disabled for an operator")
        j.expect(button(lst, "退出(X)").enabled, "退出 enabled")
        button(lst, "退出(X)").press()
        app.window_gone(USER_LIST, role="dialog")
        exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15), 0, "exit code")

    @suite.add("backup_while_written", needs=["password changed"])
    def backup_while_written(suite, j):
        """A sqlite3 shell holds a write transaction on qovi.mdb, too big for its page cache,
        when the program exits: the copy cannot have the file to itself, so the backup of the
        last exit stays as it was, and the exit window says so."""
        db = os.path.join(q.folder, "qovi.mdb")
        backup = os.path.join(q.folder, "qovi.bak")
        good = open(backup, "rb").read()
        p = q.start(suite)
        app = suite.app(p)
        login = app.window(LOGIN, role="dialog")
        if edit(login, "登陆用户名").text == "admin":
            button(login, "确定(O)").press()  # the saved login
        else:
            sign_on(app, j, "admin", NEW_PASSWORD)
        app.window_gone(LOGIN, role="dialog")
        wait_status_user(app, "admin")

        j.step("a second writer with an open transaction that must spill into the file")
        marker = os.path.join(q.work, "writer-ready")
        writer = subprocess.Popen(["sqlite3", db], stdin=subprocess.PIPE, text=True,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            writer.stdin.write(
                "PRAGMA cache_size = 5; BEGIN;\n"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                " INSERT INTO hbp (cpzl, mc) SELECT 'uncommitted', hex(randomblob(1000)) FROM n;\n"
                f".system touch '{marker}'\n")
            writer.stdin.flush()
            d.wait_for(lambda: os.path.exists(marker), "the writer's transaction", 20)

            exit_from_menu(app, j)
            bye = app.window("退出系统", timeout=15)
            j.look(bye, "exit_window_backup_failed")
            labels = [n.name for n in bye.find_all(role="label")]
            j.expect("备份失败：" + backup in labels, f"the failure line among {labels}")
            j.expect_equal(p.wait_exit(20, "the program to end after the exit window"), 0,
                           "exit code")
            j.expect(open(backup, "rb").read() == good, "the backup of the last exit is kept")
        finally:
            writer.stdin.write("ROLLBACK;\n.quit\n")
            writer.stdin.close()
            writer.wait(20)
        j.expect_equal(sqlite(db, "PRAGMA quick_check;").strip(), "ok", "qovi.mdb after the writer")
        j.expect_equal(sqlite(db, "SELECT count(*) FROM hbp WHERE cpzl = 'uncommitted';").strip(),
                       "0", "the writer's rows rolled back")

    @suite.add("menu_exit_by_keyboard_and_mouse", needs=["password changed"])
    def menu_exit_by_keyboard_and_mouse(suite, j):
        """系统 → 退出系统 chosen as a person does, in Qt's own key and click handling."""

        def keyboard(app, frame):
            d.give_focus(APPNAME)
            d.xdotool("key", "--clearmodifiers", "alt+s")
            entry = showing_exit_entry(frame)
            j.look(frame, "menu_open_by_keys")
            # Down from the top until the exit entry is the selected one, then Enter.
            for _ in range(5):
                if entry.has_state(d.Atspi.StateType.SELECTED):
                    break
                d.xdotool("key", "Down")
                d.pump()
            d.xdotool("key", "Return")

        def mouse(app, frame):
            bar = frame.find(role="menu bar")
            first = d.wait_for(lambda: next(iter(bar.children()), None), "the 系统 menu")
            click_at(first.extents())
            entry = showing_exit_entry(frame)
            j.look(frame, "menu_open_by_mouse")
            click_at(entry.extents())

        for label, choose in (("keyboard", keyboard), ("mouse", mouse)):
            j.step(f"exit by {label}")
            p = q.start(suite)
            app = suite.app(p)
            frame_of(app)
            sign_on(app, j, "admin", NEW_PASSWORD)
            app.window_gone(LOGIN, role="dialog")
            wait_status_user(app, "admin")
            choose(app, frame_of(app))
            app.window("退出系统", timeout=5)
            rc = p.wait_exit(15, f"the program to end after the exit by {label}")
            j.expect_equal(rc, 0, f"exit code after the exit by {label}")
            out = p.output()
            for fault in ("AddressSanitizer", "double free", "corrupted", "free(): invalid"):
                j.expect(fault not in out, f"no {fault!r} in the program's output")

    # Before missing_database, which points the data source at another folder.
    suite.add("typed_name_stops_at_edge", needs=["password changed"])(
        lambda suite, j: typed_name_stops_at_edge(q, suite, j))
    suite.add("options", needs=["password changed"])(lambda suite, j: options(q, suite, j))

    @suite.add("missing_database", needs=["password changed"])
    def missing_database(suite, j):
        # A program folder set up like a fresh one, whose database file is not there: the
        # data source is registered for it at start and the connection fails.
        folder = os.path.join(q.work, "nodb")
        os.makedirs(folder)
        shutil.copy(os.path.join(q.folder, "hb.ini"), os.path.join(folder, "hb.ini"))
        set_ini(os.path.join(folder, "hb.ini"), "main", {"odbcregflg": "1", "backup": ""})
        before = sorted(os.listdir(folder))
        p = q.start(suite, folder)
        app = suite.app(p)
        box, text = message_box(app, "错误", j, "connect_failed")
        j.expect(text.startswith("数据库连接失败!\n\n"), f"the connection message: {text!r}")
        j.expect(not any(name == LOGIN for _, name in app.titles()), "no sign-on window")
        d.answer(box)
        j.expect_equal(p.wait_exit(10, "the program to end after the message"), 1, "exit code")
        j.expect(not os.path.exists(os.path.join(folder, "qovi.bak")), "no backup written")
        j.expect(not os.path.exists(os.path.join(folder, "qovi.mdb")),
                 "no database file made up")
        j.expect_equal(ini_value(q.ini(folder), "main", "backup") or "", "",
                       "[main] backup untouched")
        # The instance lock stays: removing it at exit would let two starts lock two files.
        j.expect_equal(sorted(os.listdir(folder)), sorted(before + ["qovi.lock"]),
                       "the folder's files")

    @suite.add("size_limited_backup", needs=["password changed"])
    def size_limited_backup(suite, j):
        """A file size limit below the database's size: the exit copy fails cleanly."""
        db = os.path.join(q.folder, "qovi.mdb")
        backup = os.path.join(q.folder, "qovi.bak")
        # An older backup that differs from the database: a copy that got through would show.
        old = b"an older backup\n" * 64
        with open(backup, "wb") as f:
            f.write(old)
        limit = os.path.getsize(db) // 2
        p = suite.start(["prlimit", f"--fsize={limit}", q.exe, "--folder", q.folder],
                        env=q.env())
        app = suite.app(p)
        frame_of(app)
        sign_on(app, j, "admin", NEW_PASSWORD)
        app.window_gone(LOGIN, role="dialog")
        wait_status_user(app, "admin")
        exit_from_menu(app, j)
        rc = p.wait_exit(15, "the program to end after the exit")
        j.expect_equal(rc, 0, "exit code (not killed by SIGXFSZ)")
        j.expect(open(backup, "rb").read() == old, "the old backup is unchanged")
        left = [n for n in os.listdir(q.folder) if n.startswith(".qovi.bak.")]
        j.expect_equal(left, [], "temporary files beside the backup")

    @suite.add("help")
    def help_window(suite, j):
        # A first start of its own, with data sources that the other journeys do not see.
        folder = os.path.join(q.work, "help")
        env = q.env()
        env["ODBCINI"] = os.path.join(q.work, "help-odbc.ini")
        p = suite.start([q.exe, "--folder", folder], env=env)
        app = suite.app(p)
        frame_of(app)
        login = app.window(LOGIN, role="dialog")
        j.expect(os.path.exists(os.path.join(folder, "qovi.chm")),
                 "the first start put qovi.chm into the program folder")

        j.step("the quick start opens beside the sign-on")
        helpw = app.window(HELP_TITLE, role="frame")
        page = help_page(helpw, "快速入门")
        j.look(helpw, "quick_start")
        j.expect("5807" in page.text, "the quick start names the initial password")
        j.expect(login.showing, "the sign-on window is shown as well")
        lw, hw = d.x_window_ids(LOGIN), d.x_window_ids(HELP_TITLE)
        stack = x_stack()
        if j.expect(lw and hw, "both windows on the X server"):
            j.expect(min(stack.index(w) for w in lw if w in stack) <
                     min(stack.index(w) for w in hw if w in stack),
                     f"the sign-on {lw} stands in front of the help window {hw}: {stack}")

        j.step("the help window answers while the sign-on waits")
        item = helpw.find(match=lambda n: n.name == "登录系统" and n.role in ITEM_ROLES)
        x_click(item)
        help_page(helpw, "登录系统")
        j.expect(login.showing, "the sign-on is still open")

        j.step("sign on; 帮助 in the password dialog")
        sign_on(app, j, "admin", INITIAL_PASSWORD)
        pref = app.window("用户喜好设置", role="dialog")
        button(pref, "确定(O)").press()
        pwd = app.window("修改密码", role="dialog")
        button(pwd, "帮助(H)").press()
        help_page(helpw, "修改密码")
        j.look(helpw, "change_pwd_help")
        j.expect_equal(sum(1 for _, name in app.titles() if name == HELP_TITLE), 1,
                       "help windows on the screen")
        j.expect(pwd.showing, "the password dialog stays open")
        button(pwd, "取消").press()
        app.window_gone("修改密码")

        exit_from_menu(app, j)
        j.expect_equal(p.wait_exit(15, "the program to end with its help window"), 0,
                       "exit code")

    journeys_tools.add_journeys(suite, q, sys.modules[__name__])
    journeys_dialogs.add_journeys(suite, q, sys.modules[__name__])
    journeys_pipeline.add_journeys(suite, q, sys.modules[__name__])
    return suite


def typed_name_stops_at_edge(q, suite, j):
    """Typing a long name on the keyboard stops at the edge of the sign-on's name field."""
    p = q.start(suite)
    app = suite.app(p)
    login = app.window(LOGIN, role="dialog")
    d.give_focus(LOGIN)
    name = edit(login, "登陆用户名")
    name.type("")
    name.focus()
    long_name = "W" * 60
    d.xdotool("type", "--delay", "15", long_name)
    # The last keys reach the field after xdotool returns: wait until the text settles.
    seen = []

    def settled():
        seen.append(name.text)
        return seen[-1] if len(seen) > 3 and len(set(seen[-4:])) == 1 and seen[-1] else None

    typed = d.wait_for(settled, "the typed name to settle", 10)
    j.shot("long_name")
    j.expect(0 < len(typed) < len(long_name) and long_name.startswith(typed),
             f"the field took the part that fits: {len(typed)} of {len(long_name)} keys")
    sign_on(app, j, "admin", NEW_PASSWORD)
    app.window_gone(LOGIN, role="dialog")
    wait_status_user(app, "admin")
    exit_from_menu(app, j)
    j.expect_equal(p.wait_exit(15), 0, "exit code")


def options(q, suite, j):
    """管理 → 选项设置 as administrator: fill, choose the backup file, hide the tool bar, Apply."""
    p = q.start(suite)
    app = suite.app(p)
    sign_on(app, j, "admin", NEW_PASSWORD)
    app.window_gone(LOGIN, role="dialog")
    wait_status_user(app, "admin")
    frame = frame_of(app)
    toolbar_button = frame.find(role="push button", name="修改密码")
    j.expect(toolbar_button.showing, "the tool bar shows at first")

    j.step("menu 管理 → 选项设置 by keyboard")
    d.give_focus(APPNAME)
    d.xdotool("key", "alt+m")
    d.xdotool("key", "o")
    dlg = app.window("选项设置", role="dialog")
    j.look(dlg, "page_general")
    for caption in ("账务", "股票", "常规"):
        dlg.find(role="page tab", name=caption).press()
        if caption != "常规":
            j.shot(f"page_{caption}")

    edit(dlg, "使用单位编号").type("0101")
    edit(dlg, "终端号").type("7")

    j.step("the backup file through the file dialog")
    chooser = button(dlg, "选择备份文件")
    chooser.focus()
    d.give_focus("选项设置")
    d.xdotool("key", "space")
    files = app.window("设置备份目录", role="dialog")
    j.look(files, "backup_file_dialog")
    d.give_focus("设置备份目录")
    mdb = os.path.join(q.folder, "qovi.mdb")
    d.xdotool("type", "--delay", "10", mdb)
    d.xdotool("key", "Return")
    app.window_gone("设置备份目录", role="dialog")
    backup = os.path.join(q.folder, "qovi.bak")
    d.wait_for(lambda: edit(dlg, "备份文件").text == backup, f"the backup field to read {backup}")

    j.step("hide the tool bar, Apply")
    dlg.find(role="radio button", name="隐藏工具栏").press()
    button(dlg, "应用(A)").press()
    d.wait_for(lambda: not toolbar_button.showing, "the frame's tool bar to hide", 5)
    j.shot("applied")
    ini = q.ini()
    for section, key, wanted in (("main", "brno", "0101"), ("main", "termno", "7"),
                                 ("main", "backup", backup), ("main", "jkqx", "03"),
                                 ("main", "picformat", ".jpg"), ("tx", "checker", "60")):
        j.expect_equal(ini_value(ini, section, key), wanted, f"[{section}] {key}")
    button(dlg, "取消").press()
    app.window_gone("选项设置", role="dialog")
    exit_from_menu(app, j)
    j.expect_equal(p.wait_exit(15), 0, "exit code")


def set_ini(path, section, values):
    """Sets keys of one section, keeping every other line."""
    lines = open(path, encoding="utf-8").read().splitlines()
    out, current, pending = [], None, dict(values)
    for line in lines:
        s = line.strip()
        if s.startswith("["):
            if current == section:
                out.extend(f"{k}={v}" for k, v in pending.items())
                pending = {}
            current = s[1:s.index("]")].strip().lower()
        elif current == section and "=" in s:
            k = s.split("=", 1)[0].strip().lower()
            if k in pending:
                out.append(f"{k}={pending.pop(k)}")
                continue
        out.append(line)
    if pending:
        if current != section:
            out.append(f"[{section}]")
        out.extend(f"{k}={v}" for k, v in pending.items())
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")


def start_accessibility_bus():
    r = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                        "--object-path", "/org/a11y/bus", "--method",
                        "org.a11y.Bus.GetAddress"], capture_output=True, text=True, timeout=15)
    if r.returncode != 0:
        raise SystemExit(f"the accessibility bus did not start: {r.stderr.strip()}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--artifacts", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--selftest", help="check the harness on this plain Qt dialog instead")
    ap.add_argument("--only", nargs="*")
    args = ap.parse_args()
    if args.selftest:
        args.selftest = os.path.abspath(args.selftest)
    start_accessibility_bus()
    suite = build_suite(args)
    try:
        rc = suite.run(args.only)
    finally:
        suite.stop_all()
    sys.exit(rc)


if __name__ == "__main__":
    main()
