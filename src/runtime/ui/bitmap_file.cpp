/*
 * Decodes uncompressed 24-bit bitmaps straight into a 32-bit QImage and leaves the rest to Qt.
 * read() tries read_24bit() first and takes a null image as a refusal, so a foreign header, an
 * implausible size or a short read all end in QImage's own loader. The header is checked before
 * memory is allocated from its numbers.
 */
#include "runtime/ui/bitmap_file.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace rt {

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;  // BITMAPINFOHEADER; later header kinds go through QImage
constexpr qint64 kChunkBytes = 256 * 1024;
constexpr qint64 kMaxImageBytes = 256LL * 1024 * 1024;  // QImageReader's own default limit

std::uint32_t u16(const uchar* p) {
  return p[0] | (p[1] << 8);
}

std::uint32_t u32(const uchar* p) {
  // The top byte is cast before the shift, as 0x80 or more would not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t i32(const uchar* p) {
  return static_cast<std::int32_t>(u32(p));
}

}  // namespace

QImage BitmapFile::read(const QString& file) {
  QImage image = read_24bit(file);
  return image.isNull() ? QImage(file) : image;
}

QImage BitmapFile::read_24bit(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
  uchar h[kFileHeader + kInfoHeader];
  if (f.read(reinterpret_cast<char*>(h), sizeof h) != sizeof h) return {};
  const uchar* info = h + kFileHeader;
  // Accepts one plane, 24 bits per pixel and compression 0, which means plain pixel rows.
  if (h[0] != 'B' || h[1] != 'M' || u32(info) != kInfoHeader || u16(info + 12) != 1 ||
      u16(info + 14) != 24 || u32(info + 16) != 0)
    return {};
  const qint64 offset = u32(h + 10);
  const std::int32_t width = i32(info + 4);
  const std::int32_t raw_height = i32(info + 8);
  if (width <= 0 || width > 32767 || raw_height == 0 || std::abs(raw_height) > 32767) return {};
  const int height = std::abs(raw_height);
  const bool bottom_up = raw_height > 0;
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const qint64 stride = (static_cast<qint64>(width) * 3 + 3) & ~qint64(3);
  if (offset < static_cast<qint64>(sizeof h) || offset + stride * height > f.size() ||
      static_cast<qint64>(width) * height * 4 > kMaxImageBytes)
    return {};

  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull() || !f.seek(offset)) return {};
  // A width of 1000 has a stride of 3000, so one chunk holds 87 rows.
  const int rows_per_chunk = static_cast<int>(std::max<qint64>(1, kChunkBytes / stride));
  std::vector<uchar> chunk(static_cast<size_t>(stride * rows_per_chunk));
  for (int row = 0; row < height;) {
    const int rows = std::min(rows_per_chunk, height - row);
    if (f.read(reinterpret_cast<char*>(chunk.data()), stride * rows) != stride * rows) return {};
    for (int i = 0; i < rows; ++i, ++row) {
      const uchar* s = chunk.data() + stride * i;
      auto* d = reinterpret_cast<QRgb*>(image.scanLine(bottom_up ? height - 1 - row : row));
      for (int x = 0; x < width; ++x, s += 3) d[x] = qRgb(s[2], s[1], s[0]);
    }
  }
  image.setDotsPerMeterX(i32(info + 24));
  image.setDotsPerMeterY(i32(info + 28));
  return image;
}

}  // namespace rt
