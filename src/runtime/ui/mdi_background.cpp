#include "runtime/ui/mdi_background.h"

#include <QEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>

#include "runtime/ui/bitmap_file.h"

namespace rt {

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
  // The picture is drawn straight onto the viewport when it paints, in place of the area's
  // plain fill: no screen-sized copy of it is kept, and a resize costs no redraw of its own.
  area_->viewport()->installEventFilter(this);
  area_->viewport()->update();
}

void MdiBackground::set(QMdiArea* area, const std::string& file, bool original_size) {
  if (!area) return;
  QImage image = BitmapFile::read(QString::fromStdString(file));
  if (image.isNull()) return;
  remove(area);
  new MdiBackground(area, std::move(image), original_size);
}

void MdiBackground::remove(QMdiArea* area) {
  MdiBackground* bg = installed_on(area);
  if (!bg) return;
  area->viewport()->removeEventFilter(bg);
  area->setBackground(bg->previous_);
  area->viewport()->update();
  delete bg;
}

QImage MdiBackground::installed(QMdiArea* area) {
  MdiBackground* bg = installed_on(area);
  return bg ? bg->image_ : QImage();
}

bool MdiBackground::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->viewport() && event->type() == QEvent::Paint) {
    // The area itself would only fill the region with its brush.
    paint(static_cast<QPaintEvent*>(event)->region());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void MdiBackground::paint(const QRegion& region) {
  QWidget* viewport = area_->viewport();
  const QSize size = viewport->size();
  QPainter p(viewport);
  const QColor fill = previous_.color();
  for (const QRect& r : region) p.fillRect(r, fill);
  const QImage& shown = shown_at(size);
  p.drawImage((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2, shown);
}

const QImage& MdiBackground::shown_at(const QSize& size) {
  if (original_size_) return image_;
  if (scaled_size_ != size || scaled_.isNull()) {
    scaled_ = image_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled_size_ = size;
  }
  return scaled_;
}

}  // namespace rt
