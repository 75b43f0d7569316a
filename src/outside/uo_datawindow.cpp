/*
 * Passes the parent on to the runtime's DataWindow, nothing more.
 */
#include "outside/uo_datawindow.h"

uo_datawindow::uo_datawindow(QWidget* parent) : rt::DataWindow(parent) {}
