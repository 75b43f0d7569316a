/*
 * Tests that f_helpmsg shows the text of a message code as a What's This pop-up at the focused
 * field. Each test opens a FieldWindow to have such a field, calls f_helpmsg and looks for the
 * pop-up among the application's visible top-level widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QWidget>

#include "common/message_codes.h"
#include "outside/f_msgbox.h"
#include "support/test_runtime.h"

namespace {

// QWhatsThis shows its text in a top-level pop-up of its own.
QWidget* context_popup() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QWhatsThat")) return w;
  return nullptr;
}

struct FieldWindow {
  QWidget window;
  QLineEdit* other = new QLineEdit;
  QLineEdit* field = new QLineEdit;
  FieldWindow() {
    auto* layout = new QVBoxLayout(&window);
    // Adding the fields to the layout makes window their parent, so they are deleted together with
    // it.
    layout->addWidget(other);
    layout->addWidget(field);
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    field->setFocus();
    // A widget has the keyboard focus only while its window is active, so the tests must not go on
    // before that.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

TEST(ContextHelp, ShowsTheCodesTextBesideTheFocusedFieldWithoutAMessageBox) {
  ASSERT_FALSE(std::string(message_text("H00010")).empty());
  FieldWindow w;
  f_helpmsg("H00010");
  QWidget* popup = context_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(testing_support::dialogs().asked.empty());
  const QPoint below_field = w.field->mapToGlobal(QPoint(0, w.field->height()));
  // manhattanLength adds the horizontal and vertical distances: 10 across and 20 down count as 30,
  // within the limit of 40.
  EXPECT_LE((popup->geometry().topLeft() - below_field).manhattanLength(), 40)
      << "pop-up at " << popup->x() << "," << popup->y() << ", field bottom at " << below_field.x()
      << "," << below_field.y();
  // A pop-up left open would be found by context_popup in the next test.
  QWhatsThis::hideText();
}

TEST(ContextHelp, PopupClosesOnAKeyAndOnAClick) {
  FieldWindow w;
  f_helpmsg("H00010");
  QWidget* popup = context_popup();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, Qt::Key_Space);
  // The pop-up need not vanish within the key event itself, so the check is repeated until it
  // passes or times out.
  QTRY_VERIFY(context_popup() == nullptr);

  f_helpmsg("H00010");
  popup = context_popup();
  ASSERT_NE(popup, nullptr);
  QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(5, 5));
  QTRY_VERIFY(context_popup() == nullptr);
}

TEST(ContextHelp, ACodeWithoutTextShowsNothing) {
  FieldWindow w;
  f_helpmsg("H99999");
  EXPECT_EQ(context_popup(), nullptr);
}

}  // namespace
