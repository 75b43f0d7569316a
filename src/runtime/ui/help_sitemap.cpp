/*
 * Builds the entry tree in one pass of regular expressions over the tags. A site-map object tag
 * starts an entry, its param tags fill it, and the closing object tag appends it to the innermost
 * open list. List tags push and pop the stack of target lists.
 */
#include "runtime/ui/help_sitemap.h"

#include <QRegularExpression>

namespace rt {

namespace {

QString unescape(QString s) {
  // The ampersand must be replaced last: "&amp;lt;" has to give "&lt;", not "<".
  s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
  return s.replace("&amp;", "&");
}

// The value of attribute `name` in the text of one tag.
QString attribute(const QString& tag, const QString& name) {
  static const QRegularExpression re(
      R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re");
  for (auto it = re.globalMatch(tag); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).compare(name, Qt::CaseInsensitive) != 0) continue;
    // Groups 2 to 4 are the double-quoted, single-quoted and bare forms. The start position tells
    // an empty quoted value from a group that took no part in the match.
    for (int i = 2; i <= 4; ++i)
      if (m.capturedStart(i) >= 0) return unescape(m.captured(i));
  }
  return {};
}

}  // namespace

std::vector<HelpSitemapEntry> parse_help_sitemap(const QString& html) {
  std::vector<HelpSitemapEntry> root;
  // The list that new entries go into, and for each open <UL> the entry it hangs under.
  std::vector<std::vector<HelpSitemapEntry>*> lists{&root};
  bool in_object = false;
  HelpSitemapEntry current;

  static const QRegularExpression tag_re(R"(<\s*(/?)\s*([A-Za-z]+)([^>]*)>)");
  for (auto it = tag_re.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const bool closing = !m.captured(1).isEmpty();
    const QString name = m.captured(2).toLower();
    const QString attrs = m.captured(3);
    if (name == "ul") {
      if (closing) {
        // The root list is never popped, so surplus closing tags do no harm.
        if (lists.size() > 1) lists.pop_back();
      } else {
        // The stored pointers stay valid because only the innermost list grows; a list further
        // out, whose growth could move its entries, is appended to again only after the inner one
        // is popped.
        std::vector<HelpSitemapEntry>* top = lists.back();
        // A list right after an entry holds that entry's children.
        lists.push_back(top->empty() ? top : &top->back().children);
      }
    } else if (name == "object") {
      if (!closing) {
        in_object = attribute(attrs, "type").compare("text/sitemap", Qt::CaseInsensitive) == 0;
        current = {};
      } else if (in_object) {
        in_object = false;
        // An entry without a name is dropped, so a list after it hangs under the named entry
        // before it.
        if (!current.name.isEmpty()) lists.back()->push_back(std::move(current));
        current = {};
      }
    } else if (name == "param" && in_object) {
      const QString key = attribute(attrs, "name");
      const QString value = attribute(attrs, "value");
      if (key.compare("Name", Qt::CaseInsensitive) == 0 && current.name.isEmpty())
        current.name = value.trimmed();
      else if (key.compare("Local", Qt::CaseInsensitive) == 0 && current.local.isEmpty())
        current.local = value.trimmed();
    }
  }
  return root;
}

}  // namespace rt
