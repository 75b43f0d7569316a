/*
 * Shows an image file in a label, stretched to the widget unless original size is asked for, and
 * passes on clicks and mouse moves.
 */
#include "runtime/ui/picture.h"

#include <QMouseEvent>
#include <QPixmap>

#include "runtime/ui/control_support.h"

namespace rt {

Picture::Picture(QWidget* parent, const std::string& name) : QLabel(parent) {
  name_control(this, name);
  setScaledContents(true);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
}

bool Picture::set_picture_name(const std::string& file) {
  file_ = file;
  QPixmap pm;
  // On an empty name or a failed load the old picture is cleared, yet file_ keeps the new name.
  if (file.empty() || !pm.load(QString::fromStdString(file))) {
    clear();
    return false;
  }
  setPixmap(pm);
  return true;
}

void Picture::set_original_size(bool on) {
  setScaledContents(!on);
  // The resize happens only if a picture is already loaded; turning the option off does not bring
  // back the earlier size.
  if (on && !pixmap().isNull()) resize(pixmap().size());
}

void Picture::set_accessible(const std::string& text) {
  set_accessible_text(this, text);
}

void Picture::fire_clicked() {
  dispatch(clicked, this, &Picture::ancestor_clicked);
}

void Picture::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (is_click_release(this, e)) fire_clicked();
}

void Picture::mouseMoveEvent(QMouseEvent* e) {
  QLabel::mouseMoveEvent(e);
  dispatch_mousemove(e, mousemove, this, &Picture::ancestor_mousemove);
}

}  // namespace rt
