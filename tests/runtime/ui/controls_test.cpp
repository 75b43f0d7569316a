/*
 * Drives the small controls through simulated keys, clicks and direct calls, and checks the script
 * callbacks they run and the names they give to screen readers. Callbacks are plain function
 * members that a test assigns, mostly to count or log. Tests that depend on focus show a window
 * and wait until it is active, because focus events do not arrive otherwise. Results that come by
 * way of the event loop, such as animated clicks and posted events, are waited for and not read at
 * once.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QWidget>

#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list.h"
#include "runtime/ui/progress_bar.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/status_bar.h"
#include "support/type_text.h"

namespace {

// A shown top-level with two edits, so focus can really move.
struct Form {
  // The edits are children of top and are deleted with it, so a and b are never deleted here. The
  // wait uses EXPECT because gtest's ASSERT macros return from the function and cannot be used in
  // a constructor.
  Form() {
    top.resize(300, 200);
    a = new rt::SingleLineEdit(&top, "sle_1");
    b = new rt::SingleLineEdit(&top, "sle_2");
    a->setGeometry(10, 10, 100, 22);
    b->setGeometry(10, 40, 100, 22);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
  }
  ~Form() { top.hide(); }
  QWidget top;
  rt::SingleLineEdit* a;
  rt::SingleLineEdit* b;
};

}  // namespace

TEST(SingleLineEdit, ModifiedFiresOnceOnARealChangeThenEnterOrFocusOut) {
  Form f;
  // Focus starts on b, before the callbacks are set, so the later move to a is a real change and
  // gives the first getfocus.
  f.b->setFocus();
  std::vector<std::string> log;
  f.a->getfocus = [&] { log.push_back("getfocus"); };
  f.a->losefocus = [&] { log.push_back("losefocus"); };
  f.a->modified = [&] { log.push_back("modified:" + f.a->text()); };

  f.a->setFocus();
  QTest::keyClick(f.a, Qt::Key_Return);  // nothing typed: no modified
  type_text(f.a, "ab用户");
  QTest::keyClick(f.a, Qt::Key_Return);
  QTest::keyClick(f.a, Qt::Key_Return);  // no new change
  f.b->setFocus();                       // leaving without change: no modified
  f.a->setFocus();
  type_text(f.a, "x");
  QTest::keyClick(f.a, Qt::Key_Backspace);  // back to the same text: no real change
  f.b->setFocus();
  f.a->setFocus();
  type_text(f.a, "c");
  f.b->setFocus();
  f.a->set_text("by script");  // a script's change is not the user's
  f.a->setFocus();
  f.b->setFocus();
  // Four visits to the edit give ten entries. On the third, typing c and leaving logs modified
  // before losefocus; the second and fourth log only the focus moves, because the text was
  // restored or was set by script.
  EXPECT_EQ(log, (std::vector<std::string>{"getfocus", "modified:ab用户", "losefocus", "getfocus",
                                           "losefocus", "getfocus", "modified:ab用户c", "losefocus",
                                           "getfocus", "losefocus"}));
}

TEST(SingleLineEdit, HelpOnF1AncestorRunsWhenNoScriptAndUeClickedIsPosted) {
  // Counts the runs of the built-in help, so the test can tell it from the script's help.
  struct Derived : rt::SingleLineEdit {
    using rt::SingleLineEdit::SingleLineEdit;
    void ancestor_help() override { ++ancestor_helps; }
    int ancestor_helps = 0;
  };
  QWidget top;
  auto* e = new Derived(&top, "sle_1");
  top.show();
  QTest::keyClick(e, Qt::Key_F1);
  int own = 0;
  e->help = [&] {
    e->ancestor_help();  // a script that runs the ancestor first
    ++own;
  };
  QTest::keyClick(e, Qt::Key_F1);
  // The first F1 has no script and runs the ancestor itself. The second runs the script, which
  // calls the ancestor once; had the control called it too, the count would be 3.
  EXPECT_EQ(e->ancestor_helps, 2);
  EXPECT_EQ(own, 1);

  e->set_text("全部文字");
  // The length comes from QLineEdit::text(), which counts 4 characters here; the size of the
  // control's own UTF-8 text() would be 12 bytes.
  e->ue_clicked = [&] { e->select_text(1, static_cast<int>(e->QLineEdit::text().size())); };
  e->post_ue_clicked();
  // The event is only posted, so nothing is selected until the event loop runs in the wait below.
  EXPECT_EQ(e->selected_text(), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return e->selected_text() == "全部文字"; }));
  EXPECT_EQ(e->objectName(), "sle_1");
  top.hide();
}

TEST(CommandButton, KeyDownGivesVirtualKeyCodesAndKeepsArrows) {
  QWidget top;
  auto* b1 = new rt::CommandButton(&top, "cb_1");
  // Gives the arrow keys another button to move to; without it the focus check at the end would
  // prove little.
  auto* b2 = new rt::CommandButton(&top, "cb_2");
  b1->set_text("确定(&O)");
  b2->move(0, 40);
  top.show();
  top.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
  std::vector<std::pair<int, int>> keys;
  b1->ue_keydown = [&](int k, int flags) { keys.emplace_back(k, flags); };
  b1->setFocus();
  QTest::keyClick(b1, Qt::Key_Down);
  QTest::keyClick(b1, Qt::Key_Up);
  QTest::keyClick(b1, Qt::Key_Left);
  QTest::keyClick(b1, Qt::Key_Right);
  QTest::keyClick(b1, Qt::Key_Return);
  QTest::keyClick(b1, Qt::Key_Escape);
  QTest::keyClick(b1, Qt::Key_A, Qt::ShiftModifier);  // Shift goes down first
  QTest::keyClick(b1, Qt::Key_7);
  // Qt's key codes are turned into virtual key codes, such as 40 for Down and 13 for Return. The
  // second number is 1 while Shift is held, so Shift+A gives {16, 1} and then {65, 1}.
  EXPECT_EQ(keys,
            (std::vector<std::pair<int, int>>{
                {40, 0}, {38, 0}, {37, 0}, {39, 0}, {13, 0}, {27, 0}, {16, 1}, {65, 1}, {55, 0}}));
  EXPECT_TRUE(b1->hasFocus());  // arrows moved no focus
  EXPECT_EQ(b1->accessibleName(), "确定(O)");
  EXPECT_FALSE(b1->autoDefault());
  top.hide();
}

TEST(CommandButton, MnemonicClicksAfterTheAnimationDelay) {
  QWidget top;
  auto* b = new rt::CommandButton(&top, "cb_1");
  b->set_text("退出(&X)");
  int clicks = 0;
  b->clicked = [&] { ++clicks; };
  top.show();
  top.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
  // The key goes to the window and not to the button, so the click can only come from the mnemonic
  // in the caption.
  QTest::keyClick(&top, Qt::Key_X, Qt::AltModifier);
  QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, 1000);
  top.hide();
}

TEST(ProgressBar, KeepsPositionAboveMaximumButDrawsClamped) {
  QWidget top;
  auto* p = new rt::ProgressBar(&top, "hpb_1");
  p->set_range(0, 100);
  p->set_position(1);
  for (int i = 0; i < 10; ++i) p->set_position(p->position() + 10);
  // 1 plus ten steps of 10 is 101. The position keeps that number, while value(), which is what
  // gets drawn, stops at 100.
  EXPECT_EQ(p->position(), 101);
  EXPECT_EQ(p->value(), 100);
  p->set_position(65535);
  EXPECT_EQ(p->position(), 65535);
  p->step_it();  // unsigned 16-bit wraps as the runtime's uint does
  // The default step is 10: 65535 + 10 = 65545, less 65536 leaves 9.
  EXPECT_EQ(p->position(), 9);
  EXPECT_EQ(p->value(), 9);
}

TEST(Controls, NamesAndAccessibleNamesComeFromTheCaption) {
  QWidget top;
  auto* st = new rt::StaticText(&top, "st_1");
  st->set_text("用户名(&U):");
  EXPECT_EQ(st->objectName(), "st_1");
  // The ampersand only marks the mnemonic, so it is dropped from the name that a screen reader
  // speaks; the letter stays.
  EXPECT_EQ(st->accessibleName(), "用户名(U):");
  st->set_link_style(true);
  EXPECT_TRUE(st->font().underline());
  EXPECT_EQ(st->cursor().shape(), Qt::PointingHandCursor);
  int clicks = 0;
  st->clicked = [&] { ++clicks; };
  QTest::mouseClick(st, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  auto* e = new rt::SingleLineEdit(&top, "sle_1");
  e->set_accessible("密码");
  EXPECT_EQ(e->accessibleName(), "密码");
  e->setToolTip("请输入密码");
  EXPECT_EQ(e->toolTip(), "请输入密码");
}

TEST(RadioButton, ReadsAsARadioButtonWhileTheWindowKeepsTheGroup) {
  QWidget top;
  auto* a = new rt::RadioButton(&top, "rb_1");
  auto* b = new rt::RadioButton(&top, "rb_2");
  a->set_text("按月(&M)");
  a->set_checked(true);
  // Both buttons stay checked, so code that needs a single choice must clear the others itself.
  b->set_checked(true);  // no automatic exclusion between siblings
  EXPECT_TRUE(a->checked());
  QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(a);
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(acc->role(), QAccessible::RadioButton);
  EXPECT_EQ(acc->text(QAccessible::Name), "按月(M)");
  EXPECT_TRUE(acc->state().checkable);
  EXPECT_TRUE(acc->state().checked);
  a->set_checked(false);
  // The same interface object is asked again, so the state has to be read live from the button.
  EXPECT_FALSE(acc->state().checked);
  int clicks = 0;
  a->clicked = [&] { ++clicks; };
  ASSERT_NE(acc->actionInterface(), nullptr);
  // Toggles through the accessibility interface, as a screen reader would. It must take the path
  // of a real click, running the script once and leaving the button checked.
  acc->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks > 0; }));  // the click is animated
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(a->checked());
}

TEST(DropDownList, IsNotEditableAndIndexesFromOne) {
  QWidget top;
  auto* d = new rt::DropDownList(&top, "ddlb_1");
  EXPECT_FALSE(d->isEditable());
  EXPECT_EQ(d->add_item("家庭理财"), 1);
  EXPECT_EQ(d->add_item("证券统计"), 2);
  // Inserting at 2 pushes the item there down to 3, which is the index that set_text selects
  // below.
  EXPECT_EQ(d->insert_item("储蓄存款统计", 2), 2);
  EXPECT_EQ(d->item_text(3), "证券统计");
  d->set_text("证券统计");
  EXPECT_EQ(d->selected_index(), 3);
  // The search text is only the beginning of item 2, so a prefix is enough for a match; no match
  // gives -1.
  EXPECT_EQ(d->select_item("储蓄", 1), 2);
  EXPECT_EQ(d->select_item("没有", 1), -1);
  EXPECT_EQ(d->item_text(9), "");
}

TEST(StatusBar, PanelsKeepWidthTextAndFont) {
  QWidget top;
  auto* s = new rt::StatusBar(&top, "ole_1");
  EXPECT_EQ(s->add_panel(120, "用户：", QIcon()), 1);
  EXPECT_EQ(s->add_panel(80, ""), 2);
  s->set_panel_text(2, "管理员");
  EXPECT_EQ(s->panel_count(), 2);
  EXPECT_EQ(s->panel_text(2), "管理员");
  // An index past the last panel gives an empty text and not an error.
  EXPECT_EQ(s->panel_text(3), "");
  EXPECT_EQ(s->panel_width(1), 120);
  QFont f("WenQuanYi Micro Hei", 12);
  s->set_font(f);
  // The font set on the bar has to reach the labels of panels that already exist.
  EXPECT_EQ(s->panel_label(1)->font().pointSize(), 12);
}
