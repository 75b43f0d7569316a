/*
 * Walks the text in UTF-16 units and sends a key press and release straight to the widget for each
 * character.
 */
#include "type_text.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testing_support {

void type_text(QWidget* w, const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  for (int i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    // Control characters such as newline fall outside this range and go out as text-only events.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
      QTest::keyClick(w, c.toLatin1());
      continue;
    }
    QString one(c);
    // A character stored as a surrogate pair must arrive whole, so its second half is consumed
    // here.
    if (c.isHighSurrogate() && i + 1 < text.size()) one += text[++i];
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
    QCoreApplication::sendEvent(w, &release);
  }
}

}  // namespace testing_support
