/*
 * Puts tips on controls through Qt's own tool tips and answers -1 for null.
 */
#include "outside/n_tooltip.h"

#include <QWidget>

int n_tooltip::addtool(QWidget* control, const std::string& text, int /*flag*/) {
  if (control == nullptr) return -1;
  control->setToolTip(QString::fromStdString(text));
  return 1;
}

int n_tooltip::relaymsg(QWidget* control) {
  return control ? 1 : -1;
}
