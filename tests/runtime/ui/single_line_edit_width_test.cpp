/*
 * Checks that a line edit told not to scroll takes only as much input as its visible width holds,
 * whichever way the input comes: keys, paste, context menu, input method or drop. Each case in the
 * table gets a new Harness, which shows one focused Field and remembers where its cursor stands
 * while it is empty. Cases feed in text, then ask whether the field has scrolled. Several also
 * repeat the text plus one key in a second field without the setting, to show that the first one
 * did not stop too early.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>

#include "runtime/ui/single_line_edit.h"
#include "support/type_text.h"

namespace {

// Tells whether the line edit has moved its text: with the cursor at the end, the cursor
// stands left of where the text's own width would put it in an unmoved field.
class Field : public rt::SingleLineEdit {
 public:
  using SingleLineEdit::SingleLineEdit;
  int cursor_x() {
    grab();  // the scroll offset is worked out while painting
    return cursorRect().x();
  }
  // Compares the real cursor with the empty field's cursor plus the text width. With an empty
  // position of 4 and text 150 wide, an unmoved field would have its cursor at 154; a field 100
  // wide that scrolled keeps it inside, so the result is true. A password is measured by the mask
  // it shows. The cursor is left at the end.
  bool scrolled(int unmoved_home_x) {
    end(false);
    QString shown = QLineEdit::text();
    if (echoMode() == Password) shown = displayText();
    return cursor_x() < unmoved_home_x + qRound(QFontMetricsF(font()).horizontalAdvance(shown));
  }
};

const QFont kFont("WenQuanYi Micro Hei Mono", 10);

// One shown field of the given width, focused, with the setting on or off.
struct Harness {
  explicit Harness(bool stop_at_edge = true, int width = 100) {
    top.resize(400, 80);
    edit = new Field(&top, "sle_1");
    edit->setFont(kFont);
    edit->setGeometry(10, 10, width, 24);
    edit->set_no_auto_hscroll(stop_at_edge);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
    edit->setFocus();
    // Taken while the field is still empty and after the font and geometry are set, since
    // scrolled() measures from this position.
    home_x = edit->cursor_x();
  }
  ~Harness() { top.hide(); }

  // The base class's text() is named outright because SingleLineEdit has its own, which the cases
  // compare with std::string.
  QString text() const { return edit->QLineEdit::text(); }
  bool scrolled() { return edit->scrolled(home_x); }
  // Keys typed at the end until one is refused; returns how many were taken.
  int type_until_refused(const std::string& key, int most = 200) {
    // Typing starts at the end even if a case has moved the cursor. Only newly taken keys are
    // counted, so a second call returns what was added since the first.
    edit->end(false);
    for (int taken = 0; taken < most; ++taken) {
      const QString before = text();
      type_text(edit, key);
      if (text() == before) return taken;
    }
    // Reaching the limit means that no key was refused.
    return most;
  }
  // The same text and one more key in a field without the setting scrolls: the field
  // stopped at its edge, not before.
  bool one_more_would_scroll(const std::string& key) {
    // This opens and activates a second window, which takes the focus from the first, so the cases
    // call it as their last step.
    Harness plain(false, edit->width());
    plain.edit->setFont(edit->font());
    plain.edit->setEchoMode(edit->echoMode());
    plain.edit->setText(text());
    plain.edit->end(false);
    type_text(plain.edit, key);
    return plain.scrolled();
  }

  QWidget top;
  Field* edit = nullptr;
  int home_x = 0;  // the cursor of the empty field
};

struct Case {
  const char* name;
  std::function<void(Harness&)> run;
};

const Case kCases[] = {
    {"ASCII typed to the edge, the last key refused",
     [](Harness& h) {
       const int taken = h.type_until_refused("W");
       EXPECT_GT(taken, 3);
       // A count of 200 would mean the limit of the loop was reached and nothing was refused.
       EXPECT_LT(taken, 200);
       EXPECT_FALSE(h.scrolled());
       EXPECT_TRUE(h.one_more_would_scroll("W"));
     }},
    {"Chinese typed to the edge",
     [](Harness& h) {
       const int taken = h.type_until_refused("证");
       EXPECT_GT(taken, 1);
       EXPECT_EQ(h.text(), QString(taken, QChar(u'证')));
       EXPECT_FALSE(h.scrolled());
       EXPECT_TRUE(h.one_more_would_scroll("证"));
     }},
    {"a paste longer than the field inserts the prefix that fits",
     [](Harness& h) {
       type_text(h.edit, "ab");
       // The paste goes between the two letters, so the text behind the cursor has to be counted
       // in the width as well.
       h.edit->setCursorPosition(1);
       QApplication::clipboard()->setText(QString(60, 'x') + "\nsecond line");
       QTest::keySequence(h.edit, QKeySequence::Paste);
       const QString t = h.text();
       ASSERT_GT(t.size(), 3);
       EXPECT_LT(t.size(), 62);
       // If 8 characters fit, the text is 10 long: a, eight times x, b. Nothing of the second line
       // may appear, and b must not be pushed out.
       EXPECT_EQ(t, "a" + QString(t.size() - 2, 'x') + "b");
       EXPECT_FALSE(h.scrolled());
       EXPECT_TRUE(h.one_more_would_scroll("x"));
     }},
    {"the context menu's paste fits too",
     [](Harness& h) {
       QApplication::clipboard()->setText(QString(60, 'y'));
       QContextMenuEvent ev(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            h.edit->mapToGlobal(QPoint(5, 5)));
       QApplication::sendEvent(h.edit, &ev);
       auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
       ASSERT_NE(menu, nullptr);
       QAction* paste = nullptr;
       // The entry is found by its object name or by Qt's translated caption; the part after the
       // tab is the shortcut and is cut off first.
       for (QAction* a : menu->actions())
         if (a->objectName() == "edit-paste" ||
             a->text().section('\t', 0, 0) == QLineEdit::tr("&Paste"))
           paste = a;
       ASSERT_NE(paste, nullptr);
       paste->trigger();
       menu->close();
       EXPECT_GT(h.text().size(), 3);
       EXPECT_LT(h.text().size(), 60);
       EXPECT_FALSE(h.scrolled());
     }},
    {"an input-method commit takes what fits",
     [](Harness& h) {
       QInputMethodEvent preedit("证券", {});
       QApplication::sendEvent(h.edit, &preedit);  // composing is shown, not refused
       QInputMethodEvent commit;
       // The committed character differs from the composed ones, so any composing text left in the
       // field would break the comparison below.
       commit.setCommitString(QString(40, QChar(u'郑')));
       QApplication::sendEvent(h.edit, &commit);
       const QString t = h.text();
       EXPECT_GT(t.size(), 1);
       EXPECT_LT(t.size(), 40);
       EXPECT_EQ(t, QString(t.size(), QChar(u'郑')));
       EXPECT_FALSE(h.scrolled());
     }},
    {"a drop takes what fits",
     [](Harness& h) {
       QMimeData data;
       data.setText(QString(60, 'z'));
       // Qt delivers a drop only to the widget that accepted the drag's entry.
       QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(h.edit, &enter);
       ASSERT_TRUE(enter.isAccepted());
       QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(h.edit, &drop);
       EXPECT_GT(h.text().size(), 3);
       EXPECT_LT(h.text().size(), 60);
       EXPECT_FALSE(h.scrolled());
     }},
    {"a password field measures its mask characters",
     [](Harness& h) {
       h.edit->set_password(true);
       const int wide = h.type_until_refused("W");
       h.edit->clear();
       const int narrow = h.type_until_refused("i");
       EXPECT_GT(wide, 3);
       // The letters are hidden behind the same mask character, so the count must not depend on
       // which letter is typed.
       EXPECT_EQ(wide, narrow);
       EXPECT_TRUE(h.one_more_would_scroll("i"));
     }},
    {"text set by the program is kept whole and takes no more input",
     [](Harness& h) {
       h.edit->set_text(std::string(60, 'x'));
       EXPECT_EQ(h.edit->text(), std::string(60, 'x'));
       EXPECT_EQ(h.type_until_refused("x"), 0);
       // Deleting has to work even while the text is wider than the field: 60 characters become
       // 59.
       QTest::keyClick(h.edit, Qt::Key_Backspace);
       EXPECT_EQ(h.text().size(), 59);
     }},
    {"wider after a resize: more fits; narrower: the text stays, no more input",
     [](Harness& h) {
       const int at_100 = h.type_until_refused("W");
       h.edit->resize(200, 24);
       // The width doubles, so clearly more must fit: after 12 keys at the old width, more than 6
       // further ones are expected.
       EXPECT_GT(h.type_until_refused("W"), at_100 / 2);
       const QString full = h.text();
       h.edit->resize(60, 24);
       EXPECT_EQ(h.text(), full);
       EXPECT_EQ(h.type_until_refused("i"), 0);
     }},
    {"a larger font keeps the text and takes no more; a smaller one takes more",
     [](Harness& h) {
       h.type_until_refused("W");
       const QString full = h.text();
       QFont big = kFont;
       big.setPointSize(16);
       h.edit->setFont(big);
       EXPECT_EQ(h.text(), full);
       // The text is now wider than the field, yet it is kept; only new input is refused.
       EXPECT_EQ(h.type_until_refused("W"), 0);
       QFont small = kFont;
       small.setPointSize(6);
       h.edit->setFont(small);
       EXPECT_GT(h.type_until_refused("W"), 0);
     }},
};

TEST(SingleLineEditWidth, CasesStopAtTheVisibleWidth) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new field for each case keeps text, font, width and password mode from reaching the next
    // one.
    Harness h;
    c.run(h);
  }
}

TEST(SingleLineEditWidth, WithoutTheSettingTheFieldScrollsAsBefore) {
  Harness h(false);
  // The result equals the limit, so all 60 keys were taken.
  EXPECT_EQ(h.type_until_refused("W", 60), 60);
  EXPECT_TRUE(h.scrolled());
}

TEST(SingleLineEditWidth, AnAltLetterTypesNothing) {
  // Alt with a letter is a button's mnemonic; when no button takes it (a disabled OK), the
  // field keeps its text.
  for (bool stop_at_edge : {true, false}) {
    SCOPED_TRACE(stop_at_edge ? "stops at the edge" : "scrolls");
    Harness h(stop_at_edge);
    type_text(h.edit, "2");
    QTest::keyClick(h.edit, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(h.text(), "2");
    // The same key without Alt shows that the field was still taking input, so the unchanged text
    // above was due to Alt.
    QTest::keyClick(h.edit, Qt::Key_O);
    EXPECT_EQ(h.text(), "2o");
  }
}

TEST(SingleLineEditWidth, FormsSetItThroughItsProperty) {
  rt::SingleLineEdit edit;
  EXPECT_FALSE(edit.no_auto_hscroll());
  // setProperty returns true only for a property the class declares; for an unknown name it would
  // add a dynamic one and return false.
  EXPECT_TRUE(edit.setProperty("noAutoHScroll", true));
  EXPECT_TRUE(edit.no_auto_hscroll());
}

}  // namespace
