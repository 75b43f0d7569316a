#pragma once

namespace rt {
class Window;
}

// Centres the window on the screen. 1, or -1 for a null window.
int f_centerwin(rt::Window* w);
