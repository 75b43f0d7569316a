/*
 * Masks one colour out of a label's picture: of_createtransparent stores the label and colour, and
 * ue_paint does the drawing and can be repeated.
 */
#include "outside/nvo_transparent.h"

#include <QBitmap>
#include <QColor>
#include <QLabel>
#include <QPixmap>

int nvo_transparent::of_createtransparent(QLabel* picture, long colour) {
  if (picture == nullptr) return -1;
  picture_ = picture;
  colour_ = colour;
  ue_paint();
  return 1;
}

void nvo_transparent::ue_paint() {
  if (picture_.isNull()) return;
  QPixmap pm = picture_->pixmap();
  // Already drawn: setting it again would repaint the window, which paints it again.
  if (pm.isNull() || pm.cacheKey() == applied_) return;
  // Red is the lowest byte: 65280 gives (0, 255, 0).
  const QColor c(static_cast<int>(colour_ & 0xff), static_cast<int>((colour_ >> 8) & 0xff),
                 static_cast<int>((colour_ >> 16) & 0xff));
  pm.setMask(pm.createMaskFromColor(c, Qt::MaskInColor));
  picture_->setAttribute(Qt::WA_TranslucentBackground);
  picture_->setAutoFillBackground(false);
  picture_->setPixmap(pm);
  // Read back from the label, since the next call compares the label's picture with it.
  applied_ = picture_->pixmap().cacheKey();
}
