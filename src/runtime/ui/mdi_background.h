#pragma once

#include <QBrush>
#include <QImage>
#include <QObject>
#include <QString>
#include <string>

class QMdiArea;
class QRegion;

namespace rt {

// Paints a bitmap as the background of an MDI client, behind its sheets: centred at its own
// size, or scaled to the area. Stands in for the program's background-bitmap library.
class MdiBackground : public QObject {
  Q_OBJECT

 public:
  // MBX_SetBmp: a file that cannot be read leaves the background as it was. The first picture
  // of an area is read only after the area's first paint, once the events queued until then
  // have run: the window shown over the area does not wait for a screen-sized decode.
  static void set(QMdiArea* area, const std::string& file, bool original_size);
  // MBX_DelBmp: back to the background the area had before.
  static void remove(QMdiArea* area);
  // The bitmap installed on the area (read now if it is still waiting); null when none.
  static QImage installed(QMdiArea* area);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MdiBackground(QMdiArea* area, QImage image, QString waiting_file, bool original_size);
  // Reads the waiting file; a file that cannot be read takes the background away again.
  bool read_waiting_file();
  // Back to the area's own background.
  void uninstall();
  void paint(const QRegion& region);
  const QImage& shown_at(const QSize& size);

  QMdiArea* area_;
  QImage image_;
  QString waiting_file_;  // read after the first paint; empty once read
  bool read_queued_ = false;
  bool original_size_;
  QBrush previous_;
  QImage scaled_;  // image_ fitted to scaled_size_, when not shown at its own size
  QSize scaled_size_;
};

}  // namespace rt
