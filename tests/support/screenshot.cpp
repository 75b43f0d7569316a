/*
 * Renders a widget into a PNG with grab(), which needs no visible window, and replaces an earlier
 * file of the same name.
 */
#include "screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testing_support {

std::string save_screenshot(QWidget* w, const std::string& name) {
  if (!w) return "";
  QDir dir(QStringLiteral(QOVI_ARTIFACT_DIR "/screenshots"));
  if (!dir.mkpath(".")) return "";
  QString file = dir.filePath(QString::fromStdString(name) + ".png");
  return w->grab().save(file, "PNG") ? file.toStdString() : "";
}

}  // namespace testing_support
