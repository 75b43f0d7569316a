#include "runtime/ui/mdi_background.h"

#include <QEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <utility>

#include "runtime/ui/bitmap_file.h"

namespace rt {

namespace {
MdiBackground* installed_on(QMdiArea* area) {
  return area ? area->findChild<MdiBackground*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
}  // namespace

MdiBackground::MdiBackground(QMdiArea* area, QImage image, QString waiting_file, bool original_size)
    : QObject(area),
      area_(area),
      image_(std::move(image)),
      waiting_file_(std::move(waiting_file)),
      original_size_(original_size),
      previous_(area->background()) {
  // The picture is drawn straight onto the viewport when it paints, in place of the area's
  // plain fill: no screen-sized copy of it is kept, and a resize costs no redraw of its own.
  area_->viewport()->installEventFilter(this);
  area_->viewport()->update();
}

void MdiBackground::set(QMdiArea* area, const std::string& file, bool original_size) {
  if (!area) return;
  const QString path = QString::fromStdString(file);
  if (!installed_on(area)) {
    new MdiBackground(area, QImage(), path, original_size);
    return;
  }
  // A picture in place stays until the new one has been read.
  QImage image = BitmapFile::read(path);
  if (image.isNull()) return;
  remove(area);
  new MdiBackground(area, std::move(image), QString(), original_size);
}

bool MdiBackground::read_waiting_file() {
  if (waiting_file_.isEmpty()) return !image_.isNull();
  image_ = BitmapFile::read(std::exchange(waiting_file_, QString()));
  if (image_.isNull()) {
    uninstall();
    setParent(nullptr);
    deleteLater();  // this may run inside its own queued call
    return false;
  }
  area_->viewport()->update();
  return true;
}

void MdiBackground::remove(QMdiArea* area) {
  MdiBackground* bg = installed_on(area);
  if (!bg) return;
  bg->uninstall();
  delete bg;
}

void MdiBackground::uninstall() {
  area_->viewport()->removeEventFilter(this);
  area_->setBackground(previous_);
  area_->viewport()->update();
}

QImage MdiBackground::installed(QMdiArea* area) {
  MdiBackground* bg = installed_on(area);
  return bg && bg->read_waiting_file() ? bg->image_ : QImage();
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
  if (!waiting_file_.isEmpty()) {
    // Queued behind the paints already due, those of a window shown over the area first.
    if (!read_queued_) QTimer::singleShot(0, this, [this] { read_waiting_file(); });
    read_queued_ = true;
    return;
  }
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
