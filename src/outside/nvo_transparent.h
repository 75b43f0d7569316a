#pragma once

#include <QPointer>

class QLabel;

// Makes one colour of a picture transparent, so the window's background shows through.
class nvo_transparent {
 public:
  nvo_transparent() = default;

  // colour as the runtime's long: red + 256 * green + 65536 * blue. 1, or -1 without a
  // picture.
  int of_createtransparent(QLabel* picture, long colour);
  // Repaints the effect (the picture may have changed since).
  void ue_paint();

 private:
  QPointer<QLabel> picture_;
  long colour_ = 0;
  qint64 applied_ = 0;  // the picture as last drawn
};
