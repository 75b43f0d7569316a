#pragma once

class QCloseEvent;
class QEvent;
class QKeyEvent;

namespace rt {

class Window;

// What the three host widgets do with their events.
void host_close_event(Window* w, QCloseEvent* e);
void host_change_event(Window* w, QEvent* e);
bool host_key_event(Window* w, QKeyEvent* e);

}  // namespace rt
