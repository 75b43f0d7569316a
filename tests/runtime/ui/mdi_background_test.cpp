/*
 * Checks that bitmap files are read with the same result as QImage gives, and that a picture set
 * behind a QMdiArea is painted at the right place and size. The helpers build bitmaps byte by byte
 * and write them to a temporary directory; the code under test and a plain QImage then both load
 * the same path. The painting test compares single pixels of a grabbed viewport with the area's
 * fill colour and with the picture. Its steps build on one another, since one area keeps its
 * picture from step to step until it is removed.
 */
#include "runtime/ui/mdi_background.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ui/bitmap_file.h"

namespace {

// Low byte first, as the bitmap format stores numbers: 0x0102 becomes 02 01.
void put16(std::vector<char>& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// An uncompressed 24-bit bitmap with a pattern that tells rows, columns and channels apart.
std::vector<char> bmp24(int width, int height, bool top_down, std::int32_t dpm) {
  // Rounds a row up to a multiple of four bytes: 13 pixels take 39 bytes, and (39 + 3) & ~3 gives
  // 40.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> b;
  b.push_back('B');
  b.push_back('M');
  put32(b, 54 + stride * height);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(width));
  // A negative height marks rows stored from the top down. The loop below writes the rows in the
  // same order either way, so y = 0 is the top row only for a top-down file and the bottom row
  // otherwise.
  put32(b, static_cast<std::uint32_t>(top_down ? -height : height));
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);
  put32(b, static_cast<std::uint32_t>(stride * height));
  put32(b, static_cast<std::uint32_t>(dpm));
  put32(b, static_cast<std::uint32_t>(dpm));
  put32(b, 0);
  put32(b, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      b.push_back(static_cast<char>(x * 7 + y));    // blue
      b.push_back(static_cast<char>(y * 13));       // green
      b.push_back(static_cast<char>(255 - x * 3));  // red
    }
    // The padding is not zero, so a reader that took it for pixels would give a visibly different
    // picture. A row 13 pixels wide gets one such byte.
    for (int pad = width * 3; pad < stride; ++pad) b.push_back(static_cast<char>(0xAB));
  }
  return b;
}

// The QFile is closed when the function returns, so the bytes are on disk before the caller opens
// the path. A failed open is reported with EXPECT because ASSERT cannot be used in a function that
// returns a value.
std::string write(const QTemporaryDir& dir, const char* name, const std::vector<char>& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return path.toStdString();
}

TEST(BitmapFile, ReadsEveryBitmapAsQImageDoes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    std::string file;
    bool whole = true;  // false: QImage leaves the rows a truncated file lacks undefined
  };
  std::vector<Case> cases = {
      {std::string(QOVI_SOURCE_RESOURCES) + "/templates/800600.bmp"},
      {std::string(QOVI_SOURCE_RESOURCES) + "/templates/login.bmp"},
      {write(dir, "odd.bmp", bmp24(13, 5, false, 2835))},  // rows padded to four bytes
      {write(dir, "topdown.bmp", bmp24(6, 4, true, 0))},
      {write(dir, "one.bmp", bmp24(1, 1, false, -1))},
  };
  // Kinds left to QImage: a truncated file, a palette bitmap, a file that is no bitmap.
  std::vector<char> cut = bmp24(10, 10, false, 0);
  // The whole file has 54 + 32 * 10 = 374 bytes. Without the last 7, the last stored row has 25 of
  // its 32 bytes, and that row is the top one of the picture.
  cut.resize(cut.size() - 7);
  cases.push_back({write(dir, "cut.bmp", cut), false});
  QImage indexed(9, 3, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
  indexed.fill(1);
  ASSERT_TRUE(indexed.save(dir.filePath("indexed.bmp"), "BMP"));
  cases.push_back({dir.filePath("indexed.bmp").toStdString()});
  cases.push_back({write(dir, "text.bmp", {'B', 'M', 'x'})});
  cases.push_back({dir.filePath("missing.bmp").toStdString()});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString f = QString::fromStdString(c.file);
    const QImage expected(f);
    const QImage got = rt::BitmapFile::read(f);
    // For the unreadable files both images are null, and the remaining comparisons hold between
    // two null images.
    EXPECT_EQ(got.isNull(), expected.isNull());
    EXPECT_EQ(got.format(), expected.format());
    EXPECT_EQ(got.size(), expected.size());
    if (c.whole) {
      EXPECT_TRUE(got == expected);
    }
    EXPECT_EQ(got.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(got.dotsPerMeterY(), expected.dotsPerMeterY());
  }
}

// Grabbing paints the viewport at once, without waiting for a paint event. The conversion makes
// pixels opaque RGB, so they compare directly with qRgb values.
QImage shot(QMdiArea& area) {
  return area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(MdiBackgroundPaint, PictureCentredOrFittedOverTheAreaFillAndGoneWhenRemoved) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = write(dir, "bg.bmp", bmp24(100, 50, false, 0));
  const QImage picture(QString::fromStdString(file));
  const QRgb fill = qRgb(10, 200, 30);

  QMdiArea area;
  area.setBackground(QColor(fill));
  area.resize(300, 200);
  area.show();
  const QSize vp = area.viewport()->size();
  ASSERT_GT(vp.width(), 100);
  ASSERT_GT(vp.height(), 50);

  // At its own size, centred; the rest keeps the area's colour. The first paint shows the
  // plain colour at once, the picture follows it.
  const int x0 = (vp.width() - 100) / 2;
  // With a viewport of 300 by 200 the picture's corner is at (100, 75).
  const int y0 = (vp.height() - 50) / 2;
  rt::MdiBackground::set(&area, file, true);
  EXPECT_EQ(shot(area).pixel(x0, y0), fill);
  // The wait runs the event loop, which the picture needs to arrive, and takes a new shot on each
  // try.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shot(area).pixel(x0, y0) == picture.pixel(0, 0); }));
  QImage s = shot(area);
  EXPECT_EQ(s.pixel(x0, y0), picture.pixel(0, 0));
  // The opposite corner and an inner pixel show that the picture is neither scaled nor shifted.
  EXPECT_EQ(s.pixel(x0 + 99, y0 + 49), picture.pixel(99, 49));
  EXPECT_EQ(s.pixel(x0 + 37, y0 + 21), picture.pixel(37, 21));
  EXPECT_EQ(s.pixel(0, 0), fill);
  EXPECT_EQ(s.pixel(x0 - 1, y0), fill);
  EXPECT_EQ(s.pixel(x0, y0 + 50), fill);

  // Fitted to the area, and refitted when the area grows.
  rt::MdiBackground::set(&area, file, false);
  // The picture is twice as wide as high. A viewport of 300 by 200 fits it as 300 by 150 at (0,
  // 25), one of 420 by 160 as 320 by 160 at (50, 0), so the two sizes leave bars on different
  // sides.
  for (const QSize size : {QSize(300, 200), QSize(420, 160)}) {
    area.resize(size);
    const QSize v = area.viewport()->size();
    const QImage fitted = picture.scaled(v, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QPoint at((v.width() - fitted.width()) / 2, (v.height() - fitted.height()) / 2);
    // There is no wait here: the fitted picture has to be in the first shot after the resize.
    s = shot(area);
    EXPECT_EQ(s.pixel(at + QPoint(fitted.width() / 2, fitted.height() / 2)),
              fitted.pixel(fitted.width() / 2, fitted.height() / 2));
    EXPECT_EQ(s.pixel(at), fitted.pixel(0, 0));
    if (at.y() > 0) {
      EXPECT_EQ(s.pixel(v.width() / 2, 0), fill);
    }
    if (at.x() > 0) {
      EXPECT_EQ(s.pixel(0, v.height() / 2), fill);
    }
  }

  // An unreadable file leaves the picture; removing it leaves the plain colour.
  rt::MdiBackground::set(&area, dir.filePath("missing.bmp").toStdString(), true);
  EXPECT_EQ(rt::MdiBackground::installed(&area).size(), QSize(100, 50));
  rt::MdiBackground::remove(&area);
  EXPECT_TRUE(rt::MdiBackground::installed(&area).isNull());
  EXPECT_EQ(area.background().color().rgb(), fill);
  s = shot(area);
  EXPECT_EQ(s.pixel(s.width() / 2, s.height() / 2), fill);

  // So does a first picture that cannot be read.
  rt::MdiBackground::set(&area, dir.filePath("missing.bmp").toStdString(), true);
  // The shot is taken before the check, so a picture brought in by painting would be noticed.
  s = shot(area);
  EXPECT_TRUE(rt::MdiBackground::installed(&area).isNull());
  EXPECT_EQ(area.background().color().rgb(), fill);
  s = shot(area);
  EXPECT_EQ(s.pixel(s.width() / 2, s.height() / 2), fill);
}

}  // namespace
