// The help window behind HtmlHelpA, driven on the real help file.

#include "runtime/ui/help_viewer.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <QWindow>

#include "common/help_topics.h"
#include "probe_window.h"
#include "runtime/ui/help.h"
#include "runtime/ui/help_browser.h"
#include "runtime/ui/help_recorder.h"
#include "runtime/ui/help_window.h"
#include "support/modal_driver.h"
#include "support/screenshot.h"

namespace {

using rt::HelpViewer;
using rt::HelpWindow;
using testing_support::ModalDriver;

const std::string kHelpFile = QOVI_HELP_FILE;

// Takes the same entry point as the program's windows, with no owner window. The ">main" added
// here names the window part, which the viewer cuts off again before it opens the file.
long show_help(const std::string& file, const std::string& topic, long command = 0) {
  return rt::html_help(0, file + ">main", command, topic);
}

// A visible top-level window other than the given ones.
int visible_windows() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) ++n;
  return n;
}

// A click that goes through the window system, where a modal dialog blocks it.
void system_click(QWidget* target, QPoint at) {
  // The native handle exists only once the window has been created, so show the window first. A
  // failed assertion here leaves this helper but not the test that called it. The click is sent to
  // the QWindow, so the point is mapped from the target's coordinates to those of its window.
  QWindow* window = target->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(window, Qt::LeftButton, {}, target->mapTo(target->window(), at));
}

void click_contents(HelpWindow* w, const QString& name) {
  const QList<QTreeWidgetItem*> items = w->contents()->findItems(name, Qt::MatchRecursive);
  ASSERT_FALSE(items.isEmpty()) << name.toStdString();
  // Scrolling comes first because visualItemRect() gives a position in the viewport, and an item
  // out of view has no spot there that a click could hit. The search covers nested entries, and
  // the first match is used.
  w->contents()->scrollToItem(items.first());
  const QRect r = w->contents()->visualItemRect(items.first());
  system_click(w->contents()->viewport(), r.center());
}

// Where the link to href is drawn in the page.
QPoint link_position(rt::HelpBrowser* b, const QString& href) {
  // A fragment is a run of text with one character format, so a link shows up as a fragment
  // carrying its address. The cursor is put in the middle of it: position 40 and length 8 give 44.
  // cursorRect() is in viewport coordinates, so the result already allows for scrolling and must
  // be clicked on the viewport. The address must equal the one in the page exactly; otherwise (-1,
  // -1) comes back.
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.charFormat().anchorHref() != href) continue;
      QTextCursor c(b->document());
      c.setPosition(f.position() + f.length() / 2);
      return b->cursorRect(c).center();
    }
  }
  return {-1, -1};
}

// Gives each test its own settings folder through XDG_CONFIG_HOME, so a window size saved by one
// test cannot change the next, and selects the real viewer in place of whatever help service was
// set.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    old_config_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    rt::set_help_service(nullptr);  // the real viewer
  }
  void TearDown() override {
    // The window is closed and destroyed while XDG_CONFIG_HOME still points at the temporary
    // folder, so anything it writes on the way lands there. Deferred deletions normally wait for
    // the event loop; sending them here makes the window go before the next test starts.
    if (HelpWindow* w = HelpViewer::window()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // qgetenv() gives an empty array for an unset variable as well as an empty one. Both end up
    // unset, which means the same for this variable.
    if (old_config_.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", old_config_);
  }
  // Writing under a name used before replaces the earlier copy. The QFile is closed on return, so
  // the bytes are on disk by the time the caller passes the path on.
  std::string copy_of_help(const QByteArray& bytes, const QString& name = "qovi.chm") {
    const QString path = files_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path.toStdString();
  }
  static QByteArray help_bytes() {
    QFile f(QString::fromStdString(kHelpFile));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  QTemporaryDir config_, files_;
  QByteArray old_config_;
};

TEST_F(HelpViewerTest, ShowsTheTopicInOneWindowAndASecondCallSwitchesIt) {
  const long handle = show_help(kHelpFile, topic::ksrm);
  EXPECT_NE(handle, 0);
  HelpWindow* w = HelpViewer::window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->isWindow());
  // isWindow() is true for dialogs too, since Qt::Dialog includes the Window bit. Only comparing
  // the whole type tells the two apart.
  EXPECT_EQ(w->windowType(), Qt::Window) << "an ordinary top-level window, not a dialog";
  EXPECT_EQ(w->windowModality(), Qt::NonModal);
  EXPECT_EQ(w->windowTitle(), "Vanteo家庭理财 帮助");
  EXPECT_EQ(w->current_topic(), "ksrm.html");
  EXPECT_EQ(w->browser()->documentTitle(), "快速入门");
  EXPECT_TRUE(w->browser()->toPlainText().contains("5807"));
  EXPECT_GT(w->contents()->topLevelItemCount(), 3);
  EXPECT_GT(w->index()->count(), 20);
  ASSERT_NE(w->contents()->currentItem(), nullptr);
  EXPECT_EQ(w->contents()->currentItem()->text(0), "快速入门");
  // The picture on the page comes out of the help file.
  const QVariant picture = w->browser()->document()->resource(QTextDocument::ImageResource,
                                                              QUrl("chm:/images/keys.png"));
  // A text document may hold an image resource as raw bytes, a QImage or a QPixmap, depending on
  // who loaded it, so each form is tried until one gives an image.
  QImage image = QImage::fromData(picture.toByteArray());
  if (image.isNull()) image = picture.value<QImage>();
  if (image.isNull()) image = picture.value<QPixmap>().toImage();
  EXPECT_EQ(image.size(), QSize(32, 32)) << picture.typeName();
  EXPECT_NE(save_screenshot(w, "help_window_ksrm"), "");

  // The same handle and the same HelpWindow pointer show that the second call reuses the window.
  // Both calls enter the browser's history, which the backward and forward steps below rely on.
  EXPECT_EQ(show_help(kHelpFile, topic::changepwd), handle);
  EXPECT_EQ(HelpViewer::window(), w);
  EXPECT_EQ(w->current_topic(), "changepwd.html");
  EXPECT_EQ(visible_windows(), 1);

  w->browser()->backward();
  EXPECT_EQ(w->current_topic(), "ksrm.html");
  w->browser()->forward();
  EXPECT_EQ(w->current_topic(), "changepwd.html");
}

TEST_F(HelpViewerTest, ContentsIndexAndLinksOpenTheirPages) {
  ASSERT_NE(show_help(kHelpFile, topic::index), 0);
  HelpWindow* w = HelpViewer::window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

  click_contents(w, "增加用户");
  EXPECT_EQ(w->current_topic(), "adduser.html");

  const QList<QListWidgetItem*> keys = w->index()->findItems("忘记密码", Qt::MatchExactly);
  // Exactly one match is required so that the click below has a single possible target.
  ASSERT_EQ(keys.size(), 1);
  QTest::mouseClick(w->index()->viewport(), Qt::LeftButton, {},
                    w->index()->visualItemRect(keys.first()).center());
  EXPECT_EQ(w->current_topic(), "login.html");
  // An index entry that names a part of a page scrolls to it.
  ASSERT_TRUE(w->show_topic("ksrm.html#data"));
  // Pending events are handled first so that layout and scrolling are done before the scroll bar
  // is read.
  QApplication::processEvents();
  EXPECT_GT(w->browser()->verticalScrollBar()->value(), 0);
  ASSERT_TRUE(w->show_topic(topic::login));

  const QPoint link = link_position(w->browser(), "changepwd.html");
  ASSERT_NE(link, QPoint(-1, -1));
  QTest::mouseClick(w->browser()->viewport(), Qt::LeftButton, {}, link);
  EXPECT_EQ(w->current_topic(), "changepwd.html");

  // Addresses outside the file are not followed.
  emit w->browser()->anchorClicked(QUrl("https://example.org/"));
  // A relative address stays inside the file, but this one names no page. The signal is emitted
  // directly, so no help page has to carry a bad link for this check.
  emit w->browser()->anchorClicked(QUrl("missing.html"));
  EXPECT_EQ(w->current_topic(), "changepwd.html");
}

TEST_F(HelpViewerTest, ChoosingTheIndexByKeyboardLetsTheKeywordBeTypedAtOnce) {
  ASSERT_NE(show_help(kHelpFile, topic::index), 0);
  HelpWindow* w = HelpViewer::window();
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  // Shortcuts and focusWidget() depend on the active window, so the test waits for activation
  // before it sends keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* filter = w->findChild<QLineEdit*>("help_index_filter");
  ASSERT_NE(filter, nullptr);
  QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(filter->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), filter);
  // The keys go to whichever widget has the focus, not to the filter by name, so the text arriving
  // there proves that Alt+N moved the focus. Typing "adm" must then make "admin" the current
  // entry.
  QTest::keyClicks(QApplication::focusWidget(), "adm");
  EXPECT_EQ(filter->text(), "adm");
  ASSERT_NE(w->index()->currentItem(), nullptr);
  EXPECT_EQ(w->index()->currentItem()->text(), "admin");
}

TEST_F(HelpViewerTest, StaysUsableWhileAModalDialogIsOpen) {
  // The check itself: a plain window is blocked by the dialog.
  QPushButton plain("plain");
  // The plain button is the control. If the dialog did not block it, the later clicks that reach
  // the help window would prove nothing.
  plain.show();
  QSignalSpy plain_clicked(&plain, &QPushButton::clicked);

  std::vector<std::string> log;
  register_probe("w_asks_help", rt::WindowKind::Response, &log);
  register_probe("w_later", rt::WindowKind::Response, &log);
  ModalDriver driver(15);
  // The steps are queued before open_window() runs, so they are in place when the dialogs appear.
  // The first step opens the second dialog as its last action, with the first still open.
  driver.then_window("w_asks_help", [&](QWidget* modal) {
    const long handle =
        rt::html_help(rt::Window::of(modal)->handle(), kHelpFile + ">main", 0, topic::changepwd);
    ASSERT_NE(handle, 0);
    HelpWindow* w = HelpViewer::window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    system_click(&plain, plain.rect().center());
    EXPECT_EQ(plain_clicked.count(), 0) << "the dialog blocks other windows";

    click_contents(w, "增加用户");
    EXPECT_EQ(w->current_topic(), "adduser.html");
    EXPECT_EQ(QApplication::activeModalWidget(), modal) << "the dialog stays modal";
    // A dialog opened on top of the first one: the help window follows it.
    rt::open_window("w_later");
  });
  driver.then_window("w_later", [&](QWidget* modal) {
    HelpWindow* w = HelpViewer::window();
    QApplication::processEvents();
    click_contents(w, "关于");
    EXPECT_EQ(w->current_topic(), "about.html");
    // Closing the upper dialog leaves the first one modal, and the help window has to be usable
    // under it again. The first dialog is closed last, and is looked up by name because modal here
    // is the second one.
    rt::Window::of(modal)->close();
    QApplication::processEvents();
    click_contents(w, "恢复数据");
    EXPECT_EQ(w->current_topic(), "restore.html");
    rt::find_open_window("w_asks_help")->close();
  });
  rt::open_window("w_asks_help");
  EXPECT_TRUE(driver.wait_done());
  plain.hide();
}

// The reverse order of the test above: the help window already exists when the dialog starts to
// block. The same pointer is used throughout, so a window that was closed and made anew would not
// do.
TEST_F(HelpViewerTest, HelpOpenedBeforeADialogStaysUsableUnderIt) {
  ASSERT_NE(show_help(kHelpFile, topic::ksrm), 0);
  HelpWindow* w = HelpViewer::window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  std::vector<std::string> log;
  register_probe("w_signon_like", rt::WindowKind::Response, &log);
  ModalDriver driver(15);
  driver.then_window("w_signon_like", [&](QWidget* modal) {
    QApplication::processEvents();
    click_contents(w, "登录系统");
    EXPECT_EQ(w->current_topic(), "login.html");
    rt::Window::of(modal)->close();
  });
  rt::open_window("w_signon_like");
  EXPECT_TRUE(driver.wait_done());
}

TEST_F(HelpViewerTest, WhatCannotBeOpenedGivesZeroAndNoWindow) {
  const QByteArray good = help_bytes();
  QByteArray flipped = good;
  // Inverts the 416 bytes from 0x60 up to but not including 0x200 and leaves those before them
  // intact. Inverting changes every byte for certain (0x00 becomes 0xFF), which writing a fixed
  // value would not.
  for (qsizetype i = 0x60; i < 0x200 && i < flipped.size(); ++i) flipped[i] = char(~flipped[i]);
  const struct {
    const char* name;
    std::string file;
    std::string topic;
    long command;
  } cases[] = {
      {"missing file", files_.filePath("none.chm").toStdString(), topic::index, 0},
      {"the path joined from an empty [main] workdir", help_file(""), topic::index, 0},
      {"a folder", files_.path().toStdString(), topic::index, 0},
      {"missing topic", kHelpFile, "nosuchpage.html", 0},
      {"a file that is not a help file", copy_of_help("<html>no</html>", "page.chm"), "page", 0},
      {"empty file", copy_of_help("", "empty.chm"), topic::index, 0},
      {"truncated in the header", copy_of_help(good.left(0x40), "t1.chm"), topic::index, 0},
      {"truncated in the middle", copy_of_help(good.left(good.size() / 2), "t2.chm"), topic::ksrm,
       0},
      {"damaged directory", copy_of_help(flipped, "flip.chm"), topic::index, 0},
      {"a command other than display-topic", kHelpFile, topic::index, 0x12},
  };
  for (const auto& c : cases) {
    // help_file() already returns a name with ">main", as the last check shows, so the suffix is
    // added only where it is absent.
    const std::string file = c.file.find(">main") == std::string::npos ? c.file + ">main" : c.file;
    EXPECT_EQ(rt::html_help(0, file, c.command, c.topic), 0) << c.name;
    // The cases share one fixture, so a window left behind by one of them would also fail those
    // after it; the case name in the message shows where it started.
    EXPECT_EQ(HelpViewer::window(), nullptr) << c.name;
    EXPECT_EQ(visible_windows(), 0) << c.name;
  }
  EXPECT_EQ(help_file(""), "/qovi.chm>main");
}

TEST_F(HelpViewerTest, AFailedCallLeavesTheOpenWindowAsItWas) {
  ASSERT_NE(show_help(kHelpFile, topic::login), 0);
  HelpWindow* w = HelpViewer::window();
  // Two ways to fail: a topic that the good file lacks, and a file that does not exist. Neither
  // may touch the open window or its page, so a call has to be known to succeed before anything is
  // switched.
  EXPECT_EQ(show_help(kHelpFile, "nosuchpage.html"), 0);
  EXPECT_EQ(show_help(files_.filePath("none.chm").toStdString(), topic::index), 0);
  EXPECT_EQ(HelpViewer::window(), w);
  EXPECT_EQ(w->current_topic(), "login.html");
}

TEST_F(HelpViewerTest, DamagedFilesNeverCrashTheProgram) {
  const QByteArray good = help_bytes();
  // The fixed seed makes each run damage the files in the same way, so a failing round can be
  // repeated.
  QRandomGenerator rng(1511);
  int opened = 0;
  for (int round = 0; round < 120; ++round) {
    QByteArray bad = good;
    // Every fourth round, 30 of the 120, cuts the file at a random length, possibly to nothing.
    // The others overwrite 1 to 11 bytes, as the upper bound is exclusive: odd rounds such as 5
    // within the first 0x2000 bytes, even ones such as 6 anywhere in the file.
    if (round % 4 == 0) {
      bad.truncate(rng.bounded(bad.size()));
    } else {
      for (int n = rng.bounded(1, 12); n > 0; --n) {
        const qsizetype at =
            round % 2 ? rng.bounded(qMin<qsizetype>(0x2000, bad.size())) : rng.bounded(bad.size());
        bad[at] = char(rng.bounded(256));
      }
    }
    const long handle = show_help(copy_of_help(bad, "bad.chm"), topic::ksrm);
    // Either result is accepted, since the damage may miss everything that this topic needs. A
    // window that did open is closed and destroyed, so the next round starts without one.
    if (handle != 0) {
      ++opened;
      ASSERT_NE(HelpViewer::window(), nullptr);
      HelpViewer::window()->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  QByteArray noise(20000, '\0');
  for (char& c : noise) c = char(rng.bounded(256));
  // With the signature of a real help file in front, the noise gets past a check of the first four
  // bytes and reaches the code that reads the header.
  noise.replace(0, 4, "ITSF");
  EXPECT_EQ(show_help(copy_of_help(noise, "noise.chm"), topic::ksrm), 0);
  EXPECT_NE(show_help(kHelpFile, topic::ksrm), 0) << "the good file still opens";
  RecordProperty("opened_despite_damage", opened);
}

TEST_F(HelpViewerTest, RemembersItsSize) {
  ASSERT_NE(show_help(kHelpFile, topic::index), 0);
  HelpViewer::window()->resize(640, 420);
  HelpViewer::window()->close();
  // The window has to be really gone, or the next call could reuse it at its present size and
  // nothing would be read back from the settings.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(HelpViewer::window(), nullptr);
  EXPECT_TRUE(QFile::exists(config_.filePath("qovi/help.ini")));
  EXPECT_EQ(QFileInfo(config_.filePath("qovi")).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
            0)
      << "the per-user folder stays private";

  ASSERT_NE(show_help(kHelpFile, topic::index), 0);
  EXPECT_EQ(HelpViewer::window()->size(), QSize(640, 420));
}

TEST_F(HelpViewerTest, ClosesWithTheProgram) {
  ASSERT_NE(show_help(kHelpFile, topic::index), 0);
  ASSERT_NE(HelpViewer::window(), nullptr);
  // Raises the signal by name without ending the application, so later tests can still run. The
  // window must be gone when the call returns, as no events are processed before the checks.
  QMetaObject::invokeMethod(qApp, "aboutToQuit");
  EXPECT_EQ(HelpViewer::window(), nullptr);
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(HelpViewerTest, RecorderKeepsTheCallsAndCanPassThemOn) {
  // With true the recorder hands each call on to the real viewer, so the result is the viewer's
  // non-zero handle and a window opens, while the call is still kept in help_calls().
  rt::set_help_service(std::make_unique<rt::HelpRecorder>(true));
  EXPECT_NE(rt::html_help(9, kHelpFile + ">main", 0, topic::adduser), 0);
  ASSERT_EQ(rt::help_calls().size(), 1u);
  EXPECT_EQ(rt::help_calls()[0].hwnd, 9u);
  EXPECT_EQ(rt::help_calls()[0].file, kHelpFile + ">main");
  EXPECT_EQ(rt::help_calls()[0].topic, "adduser.html");
  ASSERT_NE(HelpViewer::window(), nullptr);
  EXPECT_EQ(HelpViewer::window()->current_topic(), "adduser.html");
}

}  // namespace

namespace {

// A ">" in a folder name does not start the window part: "/tmp/x>y/qovi.chm" stays whole, and with
// ">main" added only that ending goes. Cutting at the first ">" would leave "/tmp/x".
TEST(HelpViewerName, TheWindowPartIsCutOffTheFileName) {
  const struct {
    const char* given;
    const char* file;
  } cases[] = {
      {"/home/a/qovi.chm>main", "/home/a/qovi.chm"},
      {"/home/a/qovi.chm", "/home/a/qovi.chm"},
      {"/tmp/x>y/qovi.chm>main", "/tmp/x>y/qovi.chm"},
      {"/tmp/x>y/qovi.chm", "/tmp/x>y/qovi.chm"},
      {"/qovi.chm>main", "/qovi.chm"},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpViewer::file_part(c.given), c.file) << c.given;
}

}  // namespace
