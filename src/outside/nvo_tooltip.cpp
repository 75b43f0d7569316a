#include "outside/nvo_tooltip.h"

#include <QWidget>

int nvo_tooltip::addtool(QWidget* control, const std::string& text, int /*flag*/) {
  if (control == nullptr) return -1;
  control->setToolTip(QString::fromStdString(text));
  return 1;
}

// Qt shows the tip while the mouse rests on the control; nothing to hand on.
int nvo_tooltip::relaymsg(QWidget* control) {
  return control ? 1 : -1;
}
