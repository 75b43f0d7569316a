/*
 * Converts widget geometry between pixels and layout units: the getters turn pixels into units,
 * the setters turn units into pixels. A single-value setter passes the other coordinate back in
 * pixels without converting it, so changing one never shifts the other through rounding.
 */
#include "runtime/ui/geometry.h"

#include <QWidget>

#include "runtime/ui/layout_units.h"

namespace rt {

int ux(QWidget* w) {
  return pixels_to_units_x(w->x());
}
int uy(QWidget* w) {
  return pixels_to_units_y(w->y());
}
int uwidth(QWidget* w) {
  return pixels_to_units_x(w->width());
}
int uheight(QWidget* w) {
  return pixels_to_units_y(w->height());
}

void set_ugeometry(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(units_x_to_pixels(x), units_y_to_pixels(y), units_x_to_pixels(width),
                 units_y_to_pixels(height));
}

void set_ux(QWidget* w, int x) {
  w->move(units_x_to_pixels(x), w->y());
}
void set_uy(QWidget* w, int y) {
  w->move(w->x(), units_y_to_pixels(y));
}
void set_uwidth(QWidget* w, int width) {
  w->resize(units_x_to_pixels(width), w->height());
}
void set_uheight(QWidget* w, int height) {
  w->resize(w->width(), units_y_to_pixels(height));
}

}  // namespace rt
