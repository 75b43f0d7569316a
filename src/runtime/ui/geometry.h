#pragma once

class QWidget;

namespace rt {

// Control geometry in layout units, relative to the parent.
int ux(QWidget* w);
int uy(QWidget* w);
int uwidth(QWidget* w);
int uheight(QWidget* w);
void set_ugeometry(QWidget* w, int x, int y, int width, int height);
void set_ux(QWidget* w, int x);
void set_uy(QWidget* w, int y);
void set_uwidth(QWidget* w, int width);
void set_uheight(QWidget* w, int height);

}  // namespace rt
