/*
 * Checks a window's timer, posted calls, accessible role, keyboard handling and destruction, then
 * the frame's toolbar and a menu that is deleted from its own item. Windows are registered with a
 * factory and opened by name; factories that need the object later keep a raw pointer or cast the
 * result. Work that a window puts off, such as ticks, posted calls and its own deletion, needs the
 * event loop, so the tests wait for a condition or send the posted events themselves before they
 * check.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "probe_window.h"
#include "runtime/ui/application.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/frame_window.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/single_line_edit.h"
#include "support/modal_driver.h"
#include "support/screenshot.h"

using rt::WindowKind;

TEST(Window, TimerTicksAndZeroStopsIt) {
  int ticks = 0;
  register_probe("w_tick", WindowKind::Main, nullptr, [&](ProbeWindow& w) {
    w.on_timer = [&](ProbeWindow& self) {
      // The third tick stops the timer from within its own handler.
      if (++ticks == 3) self.start_timer(0);
    };
  });
  rt::Window* w = rt::open_window("w_tick");
  w->start_timer(0.01);
  EXPECT_DOUBLE_EQ(w->timer_interval(), 0.01);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }));
  EXPECT_DOUBLE_EQ(w->timer_interval(), 0);
  // A stopped timer stays quiet while one of the same interval ticks three times more.
  int witness = 0;
  QTimer running;
  QObject::connect(&running, &QTimer::timeout, [&] { ++witness; });
  running.start(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return witness == 3; }));
  EXPECT_EQ(ticks, 3);
  w->close();
}

TEST(Window, MainWindowsReadAsWindowsToScreenReaders) {
  register_probe("w_role_main", WindowKind::Main, nullptr);
  rt::Window* w = rt::open_window("w_role_main");
  ASSERT_NE(w, nullptr);
  w->set_title("退出系统");
  QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(w->widget());
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(acc->role(), QAccessible::Window);
  EXPECT_EQ(acc->text(QAccessible::Name), "退出系统");
  w->close();
}

TEST(Window, PostRunsAfterTheCurrentEventAndNeverOnAClosedWindow) {
  std::vector<std::string> log;
  register_probe("w_post", WindowKind::Main, &log);
  rt::Window* w = rt::open_window("w_post");
  w->post([&] { log.push_back("posted"); });
  log.push_back("after post");
  // The wait runs the event loop. The entry before the last must be the one logged after post,
  // which shows that the call was put off and not made at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return log.back() == "posted"; }));
  EXPECT_EQ(log[log.size() - 2], "after post");

  bool ran = false;
  w->post([&] { ran = true; });
  w->close();
  QCoreApplication::sendPostedEvents();
  // Posted calls and deferred deletes are both sent, so the call had its chance to run and was
  // dropped because the window had closed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ran);
}

TEST(Window, ClosedFromItsOwnButtonItIsDestroyedOnceTheClickHasReturned) {
  // The window's destroy frees the very button whose click closed it.
  struct SelfClosing : rt::Window {
    SelfClosing() : rt::Window("w_selfclose", WindowKind::Main) {
      button = new rt::CommandButton(client(), "cb_1");
      // The handler belongs to the button that destroy deletes. If close destroyed the window at
      // once, the rest of this handler would run on freed objects.
      button->clicked = [this] {
        close();
        destroyed_in_click = destroyed;
      };
    }
    void destroy() override {
      destroyed = true;
      delete button.data();
    }
    // A guarded pointer turns null when the button is deleted, and deleting it again is then
    // harmless.
    QPointer<rt::CommandButton> button;
    bool destroyed = false;
    // Starts as true, so the test also fails if the click handler did not run.
    bool destroyed_in_click = true;
  };
  SelfClosing* w = nullptr;
  rt::register_window("w_selfclose", [&] {
    auto made = std::make_unique<SelfClosing>();
    // The registry takes ownership of the window, so the test keeps only a raw pointer and guards
    // it below.
    w = made.get();
    return made;
  });
  ASSERT_NE(rt::open_window("w_selfclose"), nullptr);
  QPointer<rt::Window> alive(w);
  // A copy held outside the window, because the window's own member is gone by the time of the
  // last check.
  QPointer<rt::CommandButton> button = w->button;
  QTest::mouseClick(button, Qt::LeftButton);
  // Closing only schedules the deletion: right after the click the window is closed but still
  // there, so its members may be read.
  ASSERT_TRUE(alive);
  EXPECT_FALSE(w->destroyed_in_click);
  EXPECT_FALSE(w->is_open());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !alive && !button; }, 5000));
}

// A dialog with an edit and two buttons: OK default, Cancel on Esc.
class KeyDialog : public rt::Window {
 public:
  // Only builds the controls. The test sets the default and cancel buttons after opening, which
  // lets it take the default away again.
  KeyDialog() : rt::Window("w_keys", WindowKind::Main) {
    edit = new rt::SingleLineEdit(client(), "sle_1");
    ok = new rt::CommandButton(client(), "cb_1");
    cancel = new rt::CommandButton(client(), "cb_2");
    other = new rt::CommandButton(client(), "cb_3");
    ok->set_text("确定(&O)");
    cancel->set_text("取消");
    other->set_text("其他");
    edit->setGeometry(10, 10, 100, 22);
    ok->setGeometry(10, 40, 60, 24);
    cancel->setGeometry(80, 40, 60, 24);
    other->setGeometry(150, 40, 60, 24);
    ok->clicked = [this] { pressed.push_back("ok"); };
    cancel->clicked = [this] { pressed.push_back("cancel"); };
    other->clicked = [this] { pressed.push_back("other"); };
  }
  rt::SingleLineEdit* edit;
  rt::CommandButton *ok, *cancel, *other;
  std::vector<std::string> pressed;
};

TEST(Window, EnterAndSpacePressTheFocusedButtonEnterElsewhereTheDefaultEscTheCancel) {
  KeyDialog* d = nullptr;
  rt::register_window("w_keys", [&] {
    auto w = std::make_unique<KeyDialog>();
    d = w.get();
    return w;
  });
  rt::Window* w = rt::open_window("w_keys");
  ASSERT_NE(w, nullptr);
  d->set_default_button(d->ok);
  d->set_cancel_button(d->cancel);

  const struct {
    const char* label;
    QWidget* focus;
    Qt::Key key;
    const char* pressed;  // nullptr: nothing
  } cases[] = {
      {"Enter in the edit", d->edit, Qt::Key_Return, "ok"},
      {"keypad Enter in the edit", d->edit, Qt::Key_Enter, "ok"},
      {"Enter on another button", d->other, Qt::Key_Return, "other"},
      {"Space on another button", d->other, Qt::Key_Space, "other"},
      {"Enter on the cancel button", d->cancel, Qt::Key_Return, "cancel"},
      {"Esc on another button", d->other, Qt::Key_Escape, "cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts with an empty list, so the comparison also catches a key that presses two
    // buttons.
    d->pressed.clear();
    c.focus->setFocus();
    // The key goes to the focused widget itself, as real typing would, and has to reach the right
    // button from there.
    QTest::keyClick(c.focus, c.key);
    EXPECT_EQ(d->pressed, (std::vector<std::string>{c.pressed}));
  }
  d->pressed.clear();
  // With no default button, Enter in the edit must press nothing, and neither must Enter on a
  // disabled button.
  d->set_default_button(nullptr);
  QTest::keyClick(d->edit, Qt::Key_Enter);
  d->other->setEnabled(false);
  QTest::keyClick(d->other, Qt::Key_Return);
  EXPECT_TRUE(d->pressed.empty());
  EXPECT_FALSE(d->other->isDefault());
  EXPECT_FALSE(d->ok->isDefault());
  w->close();
}

TEST(Window, ResponseDialogEnterPressesTheButtonTabbedTo) {
  // In a QDialog a focused push button would become default and answer Enter in its place.
  struct Dlg : rt::Window {
    Dlg() : rt::Window("w_dlgkeys", WindowKind::Response) {
      ok = new rt::CommandButton(client(), "cb_1");
      cancel = new rt::CommandButton(client(), "cb_2");
      ok->setGeometry(10, 10, 60, 24);
      cancel->setGeometry(80, 10, 60, 24);
      ok->clicked = [this] { log->push_back("ok"); };
      cancel->clicked = [this] {
        log->push_back("cancel");
        close();
      };
      // The roles are set in the constructor here, so they must hold before the window is opened.
      set_default_button(ok);
      set_cancel_button(cancel);
    }
    rt::CommandButton *ok, *cancel;
    std::vector<std::string>* log = nullptr;
  };
  std::vector<std::string> log;
  rt::register_window("w_dlgkeys", [&] {
    auto d = std::make_unique<Dlg>();
    // The log is attached after construction and before opening; the click handlers use it without
    // a check.
    d->log = &log;
    return d;
  });
  ModalDriver driver(5);
  driver.then_window("w_dlgkeys", [&](QWidget* m) {
    auto* d = static_cast<Dlg*>(rt::Window::of(m));
    d->ok->setFocus();
    QTest::keyClick(d->ok, Qt::Key_Return);
    QTest::keyClick(d->ok, Qt::Key_Tab);
    // The second Enter is meaningful only if Tab moved the focus to the cancel button.
    ASSERT_EQ(QApplication::focusWidget(), d->cancel);
    // This press also closes the dialog and so lets open_window below return.
    QTest::keyClick(d->cancel, Qt::Key_Return);
    EXPECT_FALSE(d->cancel->isDefault());
  });
  rt::open_window("w_dlgkeys");
  // One entry for each Enter: the default button answers only while it has the focus itself.
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "cancel"}));
}

TEST(FrameWindow, ToolbarFollowsTextSettingAndMicroHelpStartsWithDefault) {
  // Set before the frame is opened, because the frame takes its first help text from it.
  rt::application().microhelp_default = "就绪";
  rt::Menu menu("m_main", "");
  rt::Menu* sys = menu.add("m_system", "系统(&S)");
  int clicks = 0;
  rt::Menu* login = sys->add("m_login", "登录(&L)", [&] { ++clicks; });
  login->set_toolbar_item(true);
  login->set_icon(QIcon(":/none.png"));
  login->set_toolbar_item_text("登录");
  QPixmap picture(16, 16);
  picture.fill(Qt::darkYellow);
  // The item gets a separate toolbar picture in one flat colour, so a single pixel in the middle
  // is enough to tell which icon the button uses.
  login->set_toolbar_item_icon(QIcon(picture));
  rt::register_window("w_frame", [&] {
    auto f = std::make_unique<rt::FrameWindow>("w_frame");
    // The frame gets a plain pointer to a local object, so the menu has to outlast the frame; it
    // is declared first and the frame is closed at the end.
    f->set_menu(&menu);
    return f;
  });
  auto* f = static_cast<rt::FrameWindow*>(rt::open_window("w_frame"));
  ASSERT_NE(f, nullptr);
  f->resize(3000, 2000);
  EXPECT_EQ(f->microhelp(), "就绪");
  EXPECT_EQ(menu.find("m_system.m_login"), login);
  EXPECT_EQ(f->toolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
  // The frame is already open, so the change must reach an existing toolbar.
  rt::application().set_toolbar_text(true);
  EXPECT_EQ(f->toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  f->set_toolbar_visible(false);
  EXPECT_FALSE(f->toolbar_visible());
  // The layout is redone in the event loop, so the test waits until the MDI area fills the space
  // of the hidden toolbar.
  EXPECT_TRUE(QTest::qWaitFor([&] { return f->mdi_client()->size() == f->client()->size(); }));
  // The button has its own picture and follows the item's caption and state.
  ASSERT_EQ(f->toolbar()->actions().size(), 1);
  QAction* button = f->toolbar()->actions().front();
  EXPECT_EQ(button->iconText(), "登录");
  EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::darkYellow));
  login->set_enabled(false);
  EXPECT_FALSE(button->isEnabled());
  login->action()->trigger();
  // While the item is disabled neither trigger may count, so clicks is still 0 here. Afterwards
  // the item brings it to 1 and the button to 2.
  button->trigger();
  login->set_enabled(true);
  EXPECT_TRUE(button->isEnabled());
  login->action()->trigger();
  EXPECT_EQ(clicks, 1);
  button->trigger();
  EXPECT_EQ(clicks, 2);
  save_screenshot(f->widget(), "runtime_frame");
  f->close();
}

TEST(Menu, AnItemMayTakeItsOwnMenuAwayWhileItIsBeingChosen) {
  // The exit of the program can come from an item's own script: its menu goes with the frame.
  auto menu = std::make_unique<rt::Menu>("m_main", "");
  rt::Menu* sys = menu->add("m_system", "系统(&S)");
  // The handler deletes the menu tree that holds the item being chosen, while Qt is still inside
  // that item's trigger.
  rt::Menu* quit = sys->add("m_quit", "结束(&Q)", [&] { menu.reset(); });
  // Guarded pointers to the Qt objects, since the menu objects that lead to them will be gone.
  QPointer<QAction> action = quit->action();
  QPointer<QMenu> popup = sys->submenu();
  QMainWindow window;
  menu->attach(window.menuBar());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  popup->popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  // Q is the item's mnemonic, so the key chooses it through the popup's own key handling rather
  // than by a direct trigger.
  QTest::keyClick(popup, Qt::Key_Q);
  EXPECT_EQ(menu, nullptr);
  // The Qt objects may outlive the handler, but they have to be gone once the deferred deletes
  // have run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(action.isNull());
  EXPECT_TRUE(popup.isNull());
}
