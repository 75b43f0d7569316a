#pragma once

namespace rt {

// The runtime's layout units at 96 dpi: horizontal 1 px = 32/7 units, vertical 1 px = 4 units.
int units_x_to_pixels(int units);
int pixels_to_units_x(int pixels);
int units_y_to_pixels(int units);
int pixels_to_units_y(int pixels);

int screen_width_pixels();
int screen_height_pixels();
// Tests: pretend the screen has this size (0, 0 = the real screen).
void set_screen_size_override(int width, int height);

}  // namespace rt
