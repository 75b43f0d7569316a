#include "runtime/ui/browser.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstdlib>

namespace rt {

namespace {
std::vector<std::string>& urls() {
  static std::vector<std::string> u;
  return u;
}
}  // namespace

bool open_url(const std::string& url) {
  urls().push_back(url);
  if (std::getenv("QOVI_TEST")) return true;
  return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(url)));
}

const std::vector<std::string>& opened_urls() {
  return urls();
}
void clear_opened_urls() {
  urls().clear();
}

}  // namespace rt
