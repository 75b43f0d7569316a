/*
 * Passes parent and name on to the runtime's single-line edit.
 */
#include "outside/uo_sle.h"

uo_sle::uo_sle(QWidget* parent, const std::string& name) : rt::SingleLineEdit(parent, name) {}
