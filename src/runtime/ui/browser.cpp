/*
 * Hands links to an external opener and keeps a process-wide list of them. open_url() takes the
 * first route that applies: the opener that was set, the test variable, xdg-open, then Qt.
 */
#include "runtime/ui/browser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>

namespace rt {

namespace {
std::vector<std::string>& urls() {
  static std::vector<std::string> u;
  return u;
}

std::string& opener() {
  static std::string o;
  return o;
}
}  // namespace

bool open_url(const std::string& url) {
  // Recorded before any launch, so a link whose opener fails to start is listed too.
  urls().push_back(url);
  const QString link = QString::fromStdString(url);
  if (!opener().empty()) return QProcess::startDetached(QString::fromStdString(opener()), {link});
  if (std::getenv("QOVI_TEST")) return true;
  const QString xdg_open = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!xdg_open.isEmpty()) return QProcess::startDetached(xdg_open, {link});
  return QDesktopServices::openUrl(QUrl::fromUserInput(link));
}

const std::vector<std::string>& opened_urls() {
  return urls();
}
void clear_opened_urls() {
  urls().clear();
}

void set_url_opener(const std::string& program) {
  opener() = program;
}

}  // namespace rt
