/*
 * Turns a left-button release inside the picture into opening url, after the base class has
 * handled the same release; an empty url opens nothing.
 */
#include "runtime/ui/picture_hyperlink.h"

#include <QMouseEvent>

#include "runtime/ui/browser.h"

namespace rt {

PictureHyperlink::PictureHyperlink(QWidget* parent, const std::string& name)
    : Picture(parent, name) {
  setCursor(Qt::PointingHandCursor);
}

void PictureHyperlink::open_link() {
  if (!url.empty()) open_url(url);
}

void PictureHyperlink::mouseReleaseEvent(QMouseEvent* e) {
  Picture::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open_link();
}

}  // namespace rt
