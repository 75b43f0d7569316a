/*
 * Tests the ancestor buttons, the drop-down list, the icon, the hover tips and the picture with a
 * transparent colour. The button tests share one path: open_button_window resets the counters,
 * registers a ButtonWindow as w_button_test and opens it through the window registry. A click is
 * then judged by the closequery and close counts and by whether the registry still finds the
 * window. The other tests put the controls on a bare QWidget or QLabel and need no registry.
 */
#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <functional>

#include "outside/n_tooltip.h"
#include "outside/nvo_tooltip.h"
#include "outside/nvo_transparent.h"
#include "outside/uo_cb_cancel.h"
#include "outside/uo_cb_exit.h"
#include "outside/uo_cb_help.h"
#include "outside/uo_ddlb.h"
#include "outside/uo_icon.h"
#include "runtime/ui/window_registry.h"
#include "support/test_runtime.h"

namespace {

// A window holding one button of the ancestor under test; it records its close events.
template <typename Button>
class ButtonWindow : public rt::Window {
 public:
  explicit ButtonWindow(bool allow_close)
      : rt::Window("w_button_test", rt::WindowKind::Main), allow_close_(allow_close) {}
  // button stays null until create() has run, so tests use it only on a window that open_window
  // has returned.
  void create() override { button = new Button(client(), "cb_2"); }
  bool closequery() override {
    ++closequeries;
    return allow_close_;
  }
  void close_event() override { ++closes; }

  Button* button = nullptr;
  // Static, so the counts can be read after the window has closed. Each Button type has its own
  // pair, because each template instance has its own statics.
  static inline int closequeries = 0;
  static inline int closes = 0;

 private:
  bool allow_close_;
};

template <typename Button>
ButtonWindow<Button>* open_button_window(bool allow_close) {
  // The counts outlive a window, so without this reset a second test with the same Button would
  // start from the first one's numbers.
  ButtonWindow<Button>::closequeries = 0;
  ButtonWindow<Button>::closes = 0;
  rt::register_window("w_button_test", [allow_close] {
    return std::make_unique<ButtonWindow<Button>>(allow_close);
  });
  // The cast relies on the factory registered just above under the same name, which builds exactly
  // this type.
  return static_cast<ButtonWindow<Button>*>(rt::open_window("w_button_test"));
}

TEST(ControlAncestors, CancelAndExitCloseTheirWindowThroughClosequery) {
  {
    auto* w = open_button_window<uo_cb_cancel>(true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->button->text(), "取消");
    QPointer<rt::Window> alive(w);
    QTest::mouseClick(w->button, Qt::LeftButton);
    EXPECT_EQ((ButtonWindow<uo_cb_cancel>::closequeries), 1);
    EXPECT_EQ((ButtonWindow<uo_cb_cancel>::closes), 1);
    EXPECT_EQ(rt::find_open_window("w_button_test"), nullptr);
  }
  {
    auto* w = open_button_window<uo_cb_exit>(true);
    EXPECT_EQ(w->button->text(), "退出(&X)");
    w->button->click();
    EXPECT_EQ((ButtonWindow<uo_cb_exit>::closes), 1);
    EXPECT_EQ(rt::find_open_window("w_button_test"), nullptr);
  }
}

TEST(ControlAncestors, CancelKeepsTheWindowWhenClosequeryRefuses) {
  auto* w = open_button_window<uo_cb_cancel>(false);
  w->button->click();
  EXPECT_EQ((ButtonWindow<uo_cb_cancel>::closequeries), 1);
  EXPECT_EQ((ButtonWindow<uo_cb_cancel>::closes), 0);
  EXPECT_EQ(rt::find_open_window("w_button_test"), w);
  // closequery would refuse an ordinary close too, so force is needed to leave no open
  // w_button_test to the next test.
  testing_support::force_close(w);
}

TEST(ControlAncestors, CancelScriptThatRunsTheAncestorFirstStillCloses) {
  auto* w = open_button_window<uo_cb_cancel>(true);
  int after = 0;
  // Replaces the button's click script with one that calls the ancestor's script and then goes on.
  // A count of 1 in after shows that control came back from ancestor_clicked, although that call
  // asks the window to close.
  w->button->clicked = [b = w->button, &after] {
    b->ancestor_clicked();
    ++after;
  };
  w->button->click();
  EXPECT_EQ(after, 1);
  EXPECT_EQ((ButtonWindow<uo_cb_cancel>::closes), 1);
}

TEST(ControlAncestors, HelpAndPlainButtonsLeaveTheWindowOpen) {
  auto* w = open_button_window<uo_cb_help>(true);
  EXPECT_EQ(w->button->text(), "帮助(&H)");
  w->button->click();
  EXPECT_EQ((ButtonWindow<uo_cb_help>::closequeries), 0);
  EXPECT_EQ(rt::find_open_window("w_button_test"), w);
  // This window was opened with allow_close true, so a plain close is enough here.
  w->close();
}

TEST(ControlAncestors, DropDownListKeepsTheOrderItemsWereAdded) {
  QWidget parent;
  uo_ddlb ddlb(&parent, "ddlb_1");
  ddlb.add_item("邮票");
  ddlb.add_item("钱币");
  ddlb.add_item("卡片");
  // Items count from 1: the first one added is item 1 and the third is item 3.
  EXPECT_EQ(ddlb.item_text(1), "邮票");
  EXPECT_EQ(ddlb.item_text(3), "卡片");
  EXPECT_EQ(ddlb.objectName(), "ddlb_1");
}

TEST(ControlAncestors, IconLoadsFromTheResourcesOrAFile) {
  QWidget parent;
  uo_icon icon(&parent, "uo_1");
  // size is set before each load because it decides the width of the loaded picture: 32 gives 32
  // pixels, 16 gives 16.
  icon.size = 32;
  EXPECT_EQ(icon.of_loadicon("keys.ico"), 1);
  EXPECT_EQ(icon.label()->pixmap().width(), 32);
  icon.size = 16;
  EXPECT_EQ(icon.of_loadicon("clock.ico"), 1);
  EXPECT_EQ(icon.label()->pixmap().width(), 16);
  EXPECT_EQ(icon.of_loadicon("no-such.ico"), -1);
  icon.set_accessible("钥匙图标");
  EXPECT_EQ(icon.accessibleName(), "钥匙图标");
  EXPECT_EQ(icon.label()->accessibleName(), "钥匙图标");
}

TEST(TipObjects, AddtoolSetsTheHoverTipAndRelayIsHarmless) {
  QWidget parent;
  QLabel a(&parent), b(&parent);
  nvo_tooltip tip;
  n_tooltip tip2;
  EXPECT_EQ(tip.addtool(&a, "请输入用户名", 0), 1);
  EXPECT_EQ(tip2.addtool(&b, "请输入密码", 0), 1);
  EXPECT_EQ(a.toolTip(), "请输入用户名");
  EXPECT_EQ(b.toolTip(), "请输入密码");
  EXPECT_EQ(tip.relaymsg(&a), 1);
  EXPECT_EQ(a.toolTip(), "请输入用户名");
  EXPECT_EQ(tip.addtool(nullptr, "x", 0), -1);
}

TEST(Transparent, WhiteBecomesTransparentAndOtherColoursStay) {
  QImage img(4, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(255, 255, 255));
  img.setPixel(1, 0, qRgb(0, 0, 255));
  img.setPixel(2, 0, qRgb(255, 255, 255));
  // Only one step from white, in red alone: it has to stay opaque, which shows that the colour
  // must match exactly and not nearly.
  img.setPixel(3, 0, qRgb(254, 255, 255));
  QLabel picture;
  picture.setPixmap(QPixmap::fromImage(img));
  nvo_transparent t;
  // The colour is one number with a byte for each part: 255 + 65280 + 16711680 = 16777215, which
  // is white.
  EXPECT_EQ(t.of_createtransparent(&picture, 255 + 256 * 255 + 65536 * 255), 1);
  const QImage out = picture.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(out.pixel(1, 0)), 255);
  EXPECT_EQ(qAlpha(out.pixel(2, 0)), 0);
  EXPECT_EQ(qAlpha(out.pixel(3, 0)), 255);
  t.ue_paint();  // repainting keeps the effect
  EXPECT_EQ(qAlpha(picture.pixmap().toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 0)),
            0);
  EXPECT_EQ(t.of_createtransparent(nullptr, 0), -1);
}

}  // namespace
