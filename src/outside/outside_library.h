#pragma once

// The outside library: binds its global functions for hbapp. Runs by itself when the library
// is loaded; the program calls it as well so that the linker keeps the library.
namespace outside {
void load();
}  // namespace outside
