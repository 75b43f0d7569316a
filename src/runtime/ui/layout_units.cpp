/*
 * Converts between layout units and pixels, and reports the primary screen's size unless an
 * override is set.
 */
#include "runtime/ui/layout_units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace rt {

namespace {
int override_w = 0;
int override_h = 0;
}  // namespace

int units_x_to_pixels(int units) {
  // Rounds to the nearest pixel, so a round trip can drift: 100 units give 21.875, hence 22
  // pixels, which convert back to 101 units.
  return static_cast<int>(std::lround(units * 7.0 / 32.0));
}
int pixels_to_units_x(int pixels) {
  return static_cast<int>(std::lround(pixels * 32.0 / 7.0));
}
int units_y_to_pixels(int units) {
  return static_cast<int>(std::lround(units / 4.0));
}
int pixels_to_units_y(int pixels) {
  return pixels * 4;
}

int screen_width_pixels() {
  // Width and height are overridden separately; zero or less means the real screen.
  if (override_w > 0) return override_w;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 800;
}

int screen_height_pixels() {
  if (override_h > 0) return override_h;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 600;
}

void set_screen_size_override(int width, int height) {
  override_w = width;
  override_h = height;
}

}  // namespace rt
