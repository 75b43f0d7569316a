/*
 * Shows a picture behind a QMdiArea by painting it into a brush as large as the viewport, and
 * paints that brush again when the viewport is resized. The object is a child of the area, which
 * is how later calls find it and why it goes when the area does.
 */
#include "frame/mdi_background.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace {
MdiBackground* installed_on(QMdiArea* area) {
  return area ? area->findChild<MdiBackground*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
}  // namespace

MdiBackground::MdiBackground(QMdiArea* area, QImage image, bool original_size)
    : QObject(area),
      area_(area),
      image_(std::move(image)),
      original_size_(original_size),
      previous_(area->background()) {
  // The viewport is what shows the brush; it is resized after the area itself.
  area_->viewport()->installEventFilter(this);
  repaint_brush();
}

void MdiBackground::set(QMdiArea* area, const std::string& file, bool original_size) {
  if (!area) return;
  QImage image(QString::fromStdString(file));
  if (image.isNull()) return;
  // The old object goes first and puts the original brush back, so that the new one saves that
  // brush and not the old picture. An unreadable file has already returned above, leaving the
  // present background.
  remove(area);
  new MdiBackground(area, std::move(image), original_size);
}

void MdiBackground::remove(QMdiArea* area) {
  MdiBackground* bg = installed_on(area);
  if (!bg) return;
  area->viewport()->removeEventFilter(bg);
  area->setBackground(bg->previous_);
  delete bg;
}

QImage MdiBackground::installed(QMdiArea* area) {
  MdiBackground* bg = installed_on(area);
  return bg ? bg->image_ : QImage();
}

bool MdiBackground::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->viewport() && event->type() == QEvent::Resize) repaint_brush();
  return QObject::eventFilter(watched, event);
}

void MdiBackground::repaint_brush() {
  QSize size = area_->viewport()->size();
  if (size.isEmpty()) size = area_->size();
  if (size.isEmpty()) size = image_.size();
  QPixmap canvas(size);
  canvas.fill(previous_.color());
  {
    QPainter p(&canvas);
    QImage shown = original_size_
                       ? image_
                       : image_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centres the picture: 800 wide on a 1000 canvas starts at x = 100, on a 600 canvas at -100,
    // cut equally on both sides.
    p.drawImage((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2, shown);
  }
  area_->setBackground(QBrush(canvas));
}
