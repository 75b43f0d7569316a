#pragma once

#include "scripted_dialogs.h"

namespace rt {
class Window;
}

namespace testing_support {

// The dialog service of the running test: a fresh ScriptedDialogs installed before every
// test, so that no real message box can block a test.
ScriptedDialogs& dialogs();

// Puts the runtime back the way a test starts: no halt, no hooks, fresh dialogs, real clock,
// pauses recorded instead of slept, an in-process input method that is off.
void reset_runtime();

// Closes every window the runtime still has open (close events run, closequery is not
// asked) and deletes what is pending deletion. Returns how many were visible.
int close_all_windows();

// Closes one window that way: its close events run, closequery is not asked.
void force_close(rt::Window* w);

}  // namespace testing_support
