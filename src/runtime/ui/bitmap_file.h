#pragma once

#include <QImage>
#include <QString>

namespace rt {

// Reads a bitmap file. The program's own backgrounds are large uncompressed 24-bit bitmaps,
// which are decoded here in one pass; every other kind of file goes through QImage.
class BitmapFile {
 public:
  static QImage read(const QString& file);

 private:
  // Null when the file is not an uncompressed 24-bit bitmap (or cannot be read whole).
  static QImage read_24bit(const QString& file);
};

}  // namespace rt
