/*
 * Passes parent and name on to the runtime's command button.
 */
#include "outside/uo_commandbutton.h"

uo_commandbutton::uo_commandbutton(QWidget* parent, const std::string& name)
    : rt::CommandButton(parent, name) {}
