/*
 * Runs the frame from start to exit. open lays out the workspace, connects the database, finds the
 * program folder and from it the paths of the ini file and the pictures, then creates folders,
 * upgrades the schema and sets menu icons. The timer, started by the sign-on, opens the reminder
 * window when a memo is due; close_event disconnects, backs up the database and opens w_exit. The
 * functions at the end follow Win32 calls: they pass numeric handles, which handles_ turns back
 * into Qt objects.
 */
#include "frame/w_main.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "app/hb_externals.h"
#include "common/globals.h"
#include "common/ini_keys.h"
#include "frame/program_folder_rule.h"
#include "frame/w_exit.h"
#include "frame/w_popup2.h"
#include "outside/d_topic.h"
#include "outside/f_centerwin.h"
#include "outside/f_setmenu.h"
#include "outside/m_main.h"
#include "outside/memo_check.h"
#include "runtime/core/clock.h"
#include "runtime/core/cursor.h"
#include "runtime/core/database_backup.h"
#include "runtime/core/file_ops.h"
#include "runtime/core/odbc_installer.h"
#include "runtime/core/text.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/mdi_background.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/services.h"
#include "runtime/ui/window_registry.h"

namespace {
const bool registered = [] {
  rt::register_window("w_main", [] { return std::make_unique<w_main>(); });
  return true;
}();

// These have the values of the Win32 constants of the same names.
constexpr unsigned short image_bitmap = 0;
constexpr unsigned short lr_loadfromfile = 16;
constexpr unsigned short mf_byposition = 1024;

// The schema upgrade of the business tables: each adds one column and fails harmlessly when
// the column exists.
const char* const kUpgradeFirst[] = {
    "alter table lcrjhtr add buchong varchar(100) NULL",
    "alter table zzmr add daoqilixi currency",
    "alter table lzmr add daoqilixi currency",
    "alter table pbhtr add beizu varchar(100) NULL",
    "alter table lzhtr add beizu varchar(100) NULL",
    "alter table lzhtr add aptype varchar(30) NULL",
    "alter table pbhtr add tormb currency",
    "alter table lcrjhtr add jzdate varchar(10) NULL",
    kTopicCreateSql,
    kTopicTipsSql,
};
const char* const kUpgradeBook[] = {
    "alter table book add star varchar(10) NULL",
    "alter table book add language varchar(50) NULL",
};

// The busy timeout that the data source gives its connections; the backup waits as long
// for a writer to finish. The value registered with the source when it names none.
int data_source_busy_timeout_ms() {
  constexpr int kRegisteredTimeoutMs = 2000;
  const long ms = rt::to_integer(rt::user_dsn_value("qovi", "Timeout"));
  // A zero or negative reading counts as no timeout given and falls back to 2000.
  return ms > 0 ? static_cast<int>(ms) : kRegisteredTimeoutMs;
}

// The rt::Menu item that owns an action, so that an icon set through the handles stays
// with the item.
rt::Menu* menu_item_of(rt::Menu* m, QAction* a) {
  // Searches the item and then its children depth first, comparing action pointers. Null means
  // that no rt::Menu owns the action.
  if (!m) return nullptr;
  if (m->action() == a) return m;
  for (auto& child : m->items())
    if (rt::Menu* found = menu_item_of(child.get(), a)) return found;
  return nullptr;
}
}  // namespace

w_main::w_main() : rt::FrameWindow("w_main") {}

w_main::~w_main() = default;

std::string w_main::background_picture(int screen_width, int screen_height) {
  // One small side is enough for the smaller picture: 1280 x 720 gets 800600.bmp because 720 is
  // below 768.
  if (screen_width < 1024 || screen_height < 768) return "800600.bmp";
  return "10240768.bmp";
}

void w_main::create() {
  set_menu(create_main_menu());
  mdi_1 = mdi_client();
  mdi_1->setObjectName("mdi_1");
  mdi_1->setAccessibleName("工作区");
  mdi_1->setBackground(mdi_1->palette().brush(QPalette::Dark));
  set_title("Vanteo家庭理财");
  resize(1979, 1100);  // open gives it the screen's size
  widget()->setWindowIcon(QIcon(":/qovi/icons/Book.ico"));
  widget()->setWindowState(Qt::WindowMaximized);
}

void w_main::destroy() {
  if (main_menu()) {
    // The frame lets go of the menu before it is destroyed, so it never holds a deleted one.
    set_menu(nullptr);
    destroy_main_menu();
  }
  mdi_1 = nullptr;
}

long w_main::mdi_1_handle() {
  return static_cast<long>(handles_.add(mdi_1));
}

void w_main::open() {
  // 1. The frame takes the screen's size.
  resize(rt::pixels_to_units_x(rt::screen_width_pixels()),
         rt::pixels_to_units_y(rt::screen_height_pixels()));
  // 2.
  f_centerwin(this);
  // 3. Background picture for the screen size.
  std::string bmp = background_picture(getsystemmetrics(0), getsystemmetrics(1));
  // The file name is relative and so is looked up in the current folder; gs_workdir is not set
  // until step 8.
  mbx_setbmp(mdi_1_handle(), bmp, true);
  // 4. The workspace.
  short wx = static_cast<short>(workspace_x());
  short wy = static_cast<short>(workspace_y());
  short wh = static_cast<short>(workspace_height());
  short ww = static_cast<short>(workspace_width());
  // 5. Status strip at the right of the workspace's bottom edge.
  lpop = qobject_cast<w_popup2*>(rt::open_window("w_popup2"));
  if (lpop) {
    // Right-aligned, 100 units in from the edge and 6 above the bottom: with wx = 0, ww = 4000 and
    // a strip 1000 wide, x is 2900.
    lpop->move(static_cast<short>(wx + ww - lpop->width() - 100),
               static_cast<short>(wy + wh - lpop->height() - 6));
    lpop->set_visible(true);
  }
  // 6.
  f_setmenufalse();
  // 7. Database.
  sqlca->connect();
  if (sqlca->SQLCode != 0) {
    rt::messagebox("错误", "数据库连接失败!\n\n" + sqlca->SQLErrText, rt::Icon::StopSign,
                   rt::Buttons::Ok);
    rt::halt_close();
    // Leaving before step 8 keeps gs_workdir blank, which close_event takes as the sign to skip
    // the backup.
    return;
  }
  // 8. Program folder.
  gs_workdir = std::string(256, ' ');
  getmodulefilename(0, gs_workdir, 128);
  gs_workdir = program_folder(gs_workdir, QDir::currentPath().toStdString());
  // 9., 10.
  gs_inifilename = gs_workdir + "/hb.ini";
  set_title(gs_appname);
  // 11. Picture folders.
  make_picture_folders();
  // 12., 13.
  gs_picdir = gs_workdir + "/" + gs_picturedirname + "/";
  gs_picformat = ini_read(ini::picformat);
  // 14., 15.
  upgrade_schema();
  set_menu_bitmaps();
}

void w_main::make_picture_folders() {
  std::string str_dir = gs_workdir + "/" + gs_picturedirname;
  // The parent comes first, as the category folders are created inside it. The result is not
  // checked: on later starts the folder is already there.
  createdirectorya(str_dir, 0);
  rt::Cursor cur_cpzl(*sqlca, "SELECT DISTINCT hbp.cpzl FROM hbp");
  cur_cpzl.open();
  // SQLCode drives the loop: 100 is the end of the rows and -1 an error, so a failed open skips
  // the body. It is tested again after the fetch, which changes it.
  while (sqlca->SQLCode != 100 && sqlca->SQLCode != -1) {
    std::optional<rt::Row> row = cur_cpzl.fetch();
    if (sqlca->SQLCode != 100 && sqlca->SQLCode != -1 && row && !row->empty()) {
      const std::string ls_cpzl = rt::as_string((*row)[0]);
      // A refused name such as "a/b" skips that row only. An empty category passes and merely
      // names the parent folder again.
      if (!is_picture_folder_name(ls_cpzl)) continue;
      str_dir = gs_workdir + "/" + gs_picturedirname + "/" + ls_cpzl;
      createdirectorya(str_dir, 0);
    }
  }
  cur_cpzl.close();
}

void w_main::upgrade_schema() {
  // Each statement on a locked database waits out the busy timeout and fails: the first such
  // failure ends the upgrade, so that the sign-on is not kept waiting for the rest.
  bool locked = false;
  auto run = [&locked](const char* sql) {
    if (locked) return;
    sqlca->execute_immediate(sql);
    // Other errors, such as a column that already exists, leave this false, and the next statement
    // still runs.
    locked =
        sqlca->SQLCode == -1 && sqlca->SQLErrText.find("database is locked") != std::string::npos;
  };
  // With AutoCommit on, a statement stands by itself, so one that fails does not undo the columns
  // added before it.
  sqlca->AutoCommit = true;
  for (const char* sql : kUpgradeFirst) run(sql);
  sqlca->AutoCommit = false;
  sqlca->commit();
  sqlca->AutoCommit = true;
  for (const char* sql : kUpgradeBook) run(sql);
  sqlca->AutoCommit = false;
  sqlca->commit();
}

void w_main::set_menu_bitmaps() {
  const unsigned long menubar = getmenu(handle());
  const unsigned long submenu = getsubmenu(menubar, 0);
  const unsigned long login = loadimagea(0, "login.bmp", image_bitmap, 0, 0, lr_loadfromfile);
  const unsigned long exit = loadimagea(0, "exit.bmp", image_bitmap, 0, 0, lr_loadfromfile);
  // The places 0 and 2 are counted in the first drop-down, separators included. Adding or moving
  // an item there means changing these numbers.
  setmenuitembitmaps(submenu, 0, mf_byposition, login, login);
  setmenuitembitmaps(submenu, 2, mf_byposition, exit, exit);
}

void w_main::close_event() {
  // The program's own connection is closed before the database file is copied below.
  sqlca->disconnect();
  // Needs mdi_1, so it has to run before destroy sets that to null.
  mbx_delbmp(mdi_1_handle());
  if (rt::trim(gs_workdir).empty()) return;  // open never got past the connection
  std::string source = gs_workdir + "/qovi.mdb";
  std::string destination = ini_read(ini::backup);
  if (rt::trim(destination).empty()) {
    destination = default_backup_path(gs_workdir);
    // The default is written back because w_exit reads the same key to show where the backup went.
    ini_write(ini::backup, rt::trim(destination));
  }
  // Only a sound database replaces the backup, copied under SQLite's shared lock so that no
  // uncommitted write of another process gets in; any failure keeps the old backup.
  const rt::DatabaseBackupResult backup =
      rt::backup_database(source, destination, data_source_busy_timeout_ms(), "data");
  // w_exit compares this text with kBackupFailedParm to choose its second line, so pass the
  // constant and not a copy of its words.
  rt::open_window_with_parm(
      "w_exit", backup == rt::DatabaseBackupResult::Copied ? "" : w_exit::kBackupFailedParm);
}

void w_main::resize_event(int, int, int) {
  const short wx = static_cast<short>(workspace_x());
  const short wy = static_cast<short>(workspace_y());
  const short wh = static_cast<short>(workspace_height());
  // create and open resize the frame before the strip exists, so lpop has to be null until then.
  if (lpop && lpop->handle() > 0) {
    // After a resize the strip starts at the left edge and gets the frame's width; open and
    // ue_move place it at the right and keep its width.
    lpop->move(wx, static_cast<short>(wy + wh - lpop->height() - 6));
    lpop->set_width(width());
  }
  set_focus();
}

void w_main::ue_move(short, short) {
  const short wx = static_cast<short>(workspace_x());
  const short wy = static_cast<short>(workspace_y());
  const short wh = static_cast<short>(workspace_height());
  const short ww = static_cast<short>(workspace_width());
  if (lpop && lpop->handle() > 0)
    lpop->move(static_cast<short>(wx + ww - lpop->width() - 100),
               static_cast<short>(wy + wh - lpop->height() - 6));
  set_focus();
}

void w_main::timer() {
  // Midnight of today, so that memos are compared by date and the time of day plays no part.
  const QDateTime ldt_curdt(rt::Clock::today(), QTime(0, 0));
  rt::Cursor cur_tx(*sqlca, latest_due_memo_select("tql"));
  cur_tx.open({due_memo_parm(ldt_curdt)});
  // Stands for "nothing due": with no row or an unreadable date the year stays 1900, and the test
  // below opens no window.
  QDateTime ldt_txdt(QDate(1900, 1, 1), QTime(0, 0));
  short li_tql = 0;
  if (std::optional<rt::Row> row = cur_tx.fetch(); row && row->size() >= 2) {
    const QDate d = memo_date((*row)[0]);
    if (d.isValid()) ldt_txdt = QDateTime(d, QTime(0, 0));
    li_tql = static_cast<short>(rt::as_long((*row)[1]));
  }
  (void)li_tql;
  if (ldt_txdt.date().year() > 1900) rt::open_window("w_bwltx");
  cur_tx.close();
}

// Local external functions.

unsigned long w_main::loadimagea(unsigned long, const std::string& filename, unsigned short utype,
                                 short x, short y, unsigned short fload) {
  if (utype != image_bitmap || !(fload & lr_loadfromfile)) return 0;
  QImage image(QString::fromStdString(filename));
  if (!image.isNull() && x > 0 && y > 0)
    image = image.scaled(x, y, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return handles_.add(image);
}

bool w_main::setmenuitembitmaps(unsigned long hmenu, unsigned short upos, unsigned short flags,
                                unsigned long handle_bm1, unsigned long handle_bm2) {
  QMenu* drop_down = handles_.menu(hmenu);
  // Only lookup by position is supported; without that flag nothing is changed and the result is
  // false.
  if (!drop_down || !(flags & mf_byposition)) return false;
  const QList<QAction*> actions = drop_down->actions();
  // A place past the last action is refused: with three actions, 0 to 2 are valid.
  if (upos >= actions.size()) return false;
  // One icon serves both the checked and the unchecked state.
  const QImage* image = handles_.image(handle_bm2 ? handle_bm2 : handle_bm1);
  const QIcon icon = image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
  QAction* action = actions.at(upos);
  if (rt::Menu* item = menu_item_of(menu(), action))
    item->set_icon(icon);
  else
    action->setIcon(icon);
  return true;
}

// Knows only index 0, the screen width, and 1, its height, both in pixels; another index gives 0.
short w_main::getsystemmetrics(short nindex) {
  switch (nindex) {
    case 0:
      return static_cast<short>(rt::screen_width_pixels());
    case 1:
      return static_cast<short>(rt::screen_height_pixels());
    default:
      return 0;
  }
}

unsigned long w_main::getsubmenu(unsigned long hmenu, short pos) {
  QList<QAction*> actions;
  // The handle may stand for a menu bar or a drop-down, so both are tried.
  if (QMenuBar* bar = handles_.menu_bar(hmenu))
    actions = bar->actions();
  else if (QMenu* menu = handles_.menu(hmenu))
    actions = menu->actions();
  else
    return 0;
  // An entry that opens no drop-down gives 0, as does a place out of range.
  if (pos < 0 || pos >= actions.size() || !actions.at(pos)->menu()) return 0;
  return handles_.add(actions.at(pos)->menu());
}

unsigned long w_main::getmenu(unsigned long hwindow) {
  rt::Window* w = rt::Window::from_handle(hwindow);
  auto* main_window = w ? qobject_cast<QMainWindow*>(w->widget()) : nullptr;
  // menuBar() creates an empty bar when the window has none, so a main window always yields a bar
  // here; other windows give 0.
  return main_window ? handles_.add(main_window->menuBar()) : 0;
}

unsigned long w_main::copyfile(std::string& lpexistingfilename, std::string& lpnewfilename,
                               unsigned long bfailifexists) {
  return rt::copy_file_replace(lpexistingfilename, lpnewfilename, bfailifexists != 0) ? 1 : 0;
}

bool w_main::createdirectorya(std::string& pathname, short) {
  return rt::create_directory(pathname);
}

void w_main::mbx_setbmp(long mdiclient, std::string& abmp, bool originalsize) {
  // A handle of some other widget becomes null through the cast, so set receives either a real
  // area or null.
  rt::MdiBackground::set(qobject_cast<QMdiArea*>(handles_.widget(mdiclient)), abmp, originalsize);
}

void w_main::mbx_delbmp(long mdiclient) {
  rt::MdiBackground::remove(qobject_cast<QMdiArea*>(handles_.widget(mdiclient)));
}
