#include "runtime/ui/help_context.h"

#include <QApplication>
#include <QCursor>
#include <QWhatsThis>
#include <QWidget>

namespace rt {

void show_context_help(const std::string& text, QWidget* asking) {
  if (text.empty()) return;
  if (!asking) asking = QApplication::focusWidget();
  // Under the control's left edge, where a person's eyes already are.
  const QPoint at = asking ? asking->mapToGlobal(QPoint(0, asking->height())) : QCursor::pos();
  QWhatsThis::showText(at, QString::fromStdString(text), asking);
}

}  // namespace rt
