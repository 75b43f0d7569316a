/*
 * Opens the date range window for a return value and checks its two masked date fields, its
 * buttons and its close box. No step produces a result: run() expects none after each of them, and
 * it expects the window to be gone, so a step has to close it itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>

#include "hbforms.h"
#include "runtime/ui/window_registry.h"
#include "support/modal_driver.h"
#include "support/screenshot.h"
#include "tools/w_datexz.h"

namespace {

// The step is queued before the opening call, which waits until the window closes.
void run(const std::function<void(w_datexz&)>& step) {
  ModalDriver driver;
  driver.then_window("w_datexz", [&](QWidget* modal) {
    modal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
    step(static_cast<w_datexz&>(*rt::Window::of(modal)));
  });
  const rt::ReturnValue r = rt::open_for_return("w_datexz");
  EXPECT_FALSE(r.returned);
  EXPECT_EQ(driver.remaining(), 0);
  EXPECT_EQ(rt::find_open_window("w_datexz"), nullptr);
}

}  // namespace

TEST(DateRange, TwoDateFieldsOkAddsNothingAndCancelCloses) {
  hbforms::load();
  run([](w_datexz& w) {
    EXPECT_EQ(w.title(), "时间选择");
    EXPECT_EQ(w.gb_1->title().toStdString(), "时间范围");
    for (uo_emdate* em : {w.em_1, w.em_2}) {
      EXPECT_EQ(em->mask(), "yyyymmdd");
      EXPECT_EQ(em->font().families().value(0), "Tahoma");
      em->setFocus();
      em->selectAll();
      // Without the letters eight digits remain, exactly enough for the mask yyyymmdd.
      QTest::keyClicks(em, "2024ab0309x");  // only digits go in
      EXPECT_EQ(em->text(), "20240309");
    }
    EXPECT_EQ(w.cb_1->text(), "确定(&O)");
    EXPECT_EQ(w.cb_2->text(), "取消");
    save_screenshot(w.widget(), "w_datexz");
    // OK neither closes the window nor sets a value; Cancel does the closing.
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
    EXPECT_TRUE(w.is_open());
    QTest::mouseClick(w.cb_2, Qt::LeftButton);
    EXPECT_FALSE(w.is_open());
  });
}

TEST(DateRange, TheCloseBoxCloses) {
  hbforms::load();
  run([](w_datexz& w) { w.widget()->close(); });
}
