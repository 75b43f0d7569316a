#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace rt {

// One entry of a help file's contents (.hhc) or index (.hhk): a name, the page it opens
// (empty for a heading) and the entries under it.
struct HelpSitemapEntry {
  QString name;
  QString local;
  std::vector<HelpSitemapEntry> children;
};

// Reads the site-map HTML of a contents or index file: nested <UL> lists of
// <OBJECT type="text/sitemap"> with "Name" and "Local" parameters. Lenient: unknown tags,
// unclosed lists and entries without a name are passed over.
std::vector<HelpSitemapEntry> parse_help_sitemap(const QString& html);

}  // namespace rt
