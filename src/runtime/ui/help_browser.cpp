/*
 * Feeds the page pane from the archive in memory. Resources are fetched in loadResource() and
 * clicked links are handled in follow(); both resolve a relative address against the current page
 * and accept only the chm scheme. Without an archive nothing loads.
 */
#include "runtime/ui/help_browser.h"

#include <QTextDocument>

#include "runtime/ui/help_archive.h"

namespace rt {

namespace {
const QString kScheme = QStringLiteral("chm");
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  // With this off, a click only emits anchorClicked, and follow() decides whether the page
  // changes.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::follow);
}

void HelpBrowser::set_archive(std::shared_ptr<const HelpArchive> archive) {
  archive_ = std::move(archive);
}

QUrl HelpBrowser::url_of(const QString& topic) {
  QString t = topic.trimmed();
  while (t.startsWith('/')) t.remove(0, 1);
  QUrl url;
  url.setScheme(kScheme);
  const qsizetype hash = t.indexOf('#');
  url.setPath("/" + (hash < 0 ? t : t.left(hash)));
  if (hash >= 0) url.setFragment(t.mid(hash + 1));
  return url;
}

bool HelpBrowser::has_page(const QUrl& url) const {
  return archive_ && url.scheme() == kScheme && archive_->contains(url.path());
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  const QUrl url = name.isRelative() ? source().resolved(name) : name;
  if (!archive_ || url.scheme() != kScheme) return {};
  std::optional<QByteArray> bytes = archive_->object(url.path());
  if (!bytes) return {};
  // Text goes back as an already decoded string, so the page's own charset is not consulted; other
  // types, such as pictures, stay raw bytes.
  if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
    return HelpArchive::decode(*bytes);
  return *bytes;
}

void HelpBrowser::follow(const QUrl& url) {
  const QUrl target = url.isRelative() ? source().resolved(url) : url;
  if (has_page(target)) setSource(target);
}

}  // namespace rt
