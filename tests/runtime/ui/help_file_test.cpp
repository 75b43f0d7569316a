// The help file that the build compiles, read back the way the help window reads it.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <functional>

#include "common/help_topics.h"
#include "runtime/ui/help_archive.h"
#include "runtime/ui/help_sitemap.h"

namespace {

using rt::HelpArchive;
using rt::HelpSitemapEntry;

// The archive is loaded on the first call and kept in a function-local static, so the tests share
// one copy. A failed load is kept too and comes back as null, which is why the HelpFile tests
// assert on the pointer before they dereference it.
const HelpArchive* built_help() {
  static std::unique_ptr<HelpArchive> a = HelpArchive::load(QOVI_HELP_FILE);
  return a.get();
}

// The paths keep their leading slash and their spelling, so they can go straight to object() and
// check_target(). Comparisons with names from the contents have to add the slash and fold the case
// themselves.
std::vector<QString> pages(const HelpArchive& a) {
  std::vector<QString> out;
  for (const QString& p : a.paths())
    if (p.endsWith(".html", Qt::CaseInsensitive)) out.push_back(p);
  return out;
}

// Visits in document order, an entry before its children, and recurses to whatever depth the lists
// are nested. The callback sees headings without a page as well, so it has to check local itself
// where that matters.
void for_each_entry(const std::vector<HelpSitemapEntry>& entries,
                    const std::function<void(const HelpSitemapEntry&)>& fn) {
  for (const HelpSitemapEntry& e : entries) {
    fn(e);
    for_each_entry(e.children, fn);
  }
}

std::vector<HelpSitemapEntry> sitemap(const HelpArchive& a, const QString& file) {
  // The archive names its contents and index files without a slash ("qovi.hhc"), while object()
  // looks up rooted paths, hence the "/". A missing file is reported here and gives an empty list,
  // so the caller carries on without dereferencing an empty optional.
  std::optional<QByteArray> bytes = a.object("/" + file);
  EXPECT_TRUE(bytes) << file.toStdString();
  return bytes ? rt::parse_help_sitemap(HelpArchive::decode(*bytes))
               : std::vector<HelpSitemapEntry>{};
}

// "" when the address (relative to page) names a page of the file and, with a fragment, an
// anchor on it; otherwise what is wrong.
std::string check_target(const HelpArchive& a, const QString& page, const QString& href) {
  const QUrl base = QUrl("chm:" + page);
  // Resolving against the page handles relative links as a browser would: from "/ksrm.html",
  // "images/keys.png" becomes "chm:/images/keys.png", and "#data" becomes the same page with a
  // fragment. An address with a scheme of its own, such as https, keeps it, and the next check
  // catches that.
  const QUrl url = base.resolved(QUrl(href));
  if (url.scheme() != "chm") return "leads out of the file";
  std::optional<QByteArray> target = a.object(url.path());
  if (!target) return "no such object " + url.path().toStdString();
  if (url.hasFragment()) {
    const QString html = HelpArchive::decode(*target);
    // The fragment goes into a pattern, so it is escaped: a "." in an anchor name must match only
    // a dot. The match is case-sensitive and wants the whole double-quoted value, so "data" is not
    // satisfied by id="database".
    const QString f = QRegularExpression::escape(url.fragment());
    if (!html.contains(QRegularExpression("(id|name)\\s*=\\s*\"" + f + "\"")))
      return "no anchor " + url.fragment().toStdString() + " in " + url.path().toStdString();
  }
  return "";
}

TEST(HelpFile, NamesItsTitleContentsIndexAndFirstPage) {
  ASSERT_NE(built_help(), nullptr) << "cannot read " << QOVI_HELP_FILE;
  const HelpArchive& a = *built_help();
  EXPECT_EQ(a.title(), "Vanteo家庭理财 帮助");
  EXPECT_EQ(a.contents_file(), "qovi.hhc");
  EXPECT_EQ(a.index_file(), "qovi.hhk");
  EXPECT_EQ(a.default_topic(), "index.html");
}

TEST(HelpFile, HoldsEveryTopicThatTheWindowsAndTheMenuCall) {
  ASSERT_NE(built_help(), nullptr) << "cannot read " << QOVI_HELP_FILE;
  const HelpArchive& a = *built_help();
  // The call sites' topics, and one page for each other window a user meets.
  const char* topics[] = {topic::index,   topic::ksrm,      topic::login,   topic::changepwd,
                          topic::adduser, topic::customset, "frame.html",   "userlist.html",
                          "option.html",  "restore.html",   "upgrade.html", "scanvirus.html",
                          "email.html",   "about.html"};
  for (const char* t : topics) {
    // The topics are bare file names, so the slash is added here. The assertion below ends the
    // test at the first missing page, because decode() needs the bytes.
    std::optional<QByteArray> page = a.object(QString("/") + t);
    ASSERT_TRUE(page) << t;
    const QString html = HelpArchive::decode(*page);
    EXPECT_TRUE(html.contains("<title>")) << t;
    // One character from the block of common Chinese ideographs is enough. This also checks the
    // decoding: bytes read as Latin-1 would give no code above U+00FF and so no match.
    EXPECT_TRUE(html.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]"))) << t << " in Chinese";
  }
}

TEST(HelpFile, EveryLinkBetweenTopicsAndEveryPictureResolves) {
  ASSERT_NE(built_help(), nullptr) << "cannot read " << QOVI_HELP_FILE;
  const HelpArchive& a = *built_help();
  // The raw string needs its own delimiter because the pattern contains )" itself, which would end
  // a plain R"( literal. Only non-empty, double-quoted values are matched.
  static const QRegularExpression ref(R"re((?:href|src)\s*=\s*"([^"]+)")re",
                                      QRegularExpression::CaseInsensitiveOption);
  int links = 0;
  for (const QString& page : pages(a)) {
    const QString html = HelpArchive::decode(*a.object(page));
    // The loop header counts the link, while it.next() in the body moves the iterator on. Dropping
    // that call would make the loop endless.
    for (auto it = ref.globalMatch(html); it.hasNext(); ++links) {
      const QString href = it.next().captured(1);
      EXPECT_EQ(check_target(a, page, href), "")
          << page.toStdString() << " → " << href.toStdString();
    }
  }
  // Without a lower bound the test would pass when the pattern matched nothing, since no link
  // would then have been checked.
  EXPECT_GT(links, 50);
  // Targets in the two lists are resolved against the list file's own path. Entries with an empty
  // local are headings that open no page, so they are skipped.
  for (const QString& file : {a.contents_file(), a.index_file()}) {
    for_each_entry(sitemap(a, file), [&](const HelpSitemapEntry& e) {
      if (!e.local.isEmpty()) {
        EXPECT_EQ(check_target(a, "/" + file, e.local), "")
            << file.toStdString() << ": " << e.name.toStdString();
      }
    });
  }
}

TEST(HelpFile, ContentsListEveryPageAndTheIndexHasKeywords) {
  ASSERT_NE(built_help(), nullptr) << "cannot read " << QOVI_HELP_FILE;
  const HelpArchive& a = *built_help();
  QSet<QString> listed;
  // Both sides are lower-cased, so a difference in case does not count as missing. The local
  // address is stored whole: an entry for "ksrm.html#data" does not list "/ksrm.html", and a
  // heading adds just "/", which equals no page.
  for_each_entry(sitemap(a, a.contents_file()),
                 [&](const HelpSitemapEntry& e) { listed.insert("/" + e.local.toLower()); });
  for (const QString& page : pages(a))
    EXPECT_TRUE(listed.contains(page.toLower())) << page.toStdString() << " not in the contents";
  int keywords = 0;
  for_each_entry(sitemap(a, a.index_file()), [&](const HelpSitemapEntry&) { ++keywords; });
  EXPECT_GE(keywords, 20);
}

TEST(HelpSitemap, ReadsNestedListsAndPassesOverWhatIsNoEntry) {
  struct Case {
    const char* name;
    const char* html;
    const char* wanted;  // name=local, children in brackets
  };
  // The cases fix what the parser tolerates. A list that follows an entry's object becomes that
  // entry's children; an object of another type and an entry without a Name are dropped, while a
  // missing Local is allowed ("yes="). Surplus closers are ignored, and list levels that hold no
  // entry add no nesting, so "deep" ends up at the top.
  const Case cases[] = {
      {"flat", R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="甲">
        <param name="Local" value="a.html"></OBJECT><LI><OBJECT type="text/sitemap">
        <param name="Name" value="乙"><param name="Local" value="b.html"></OBJECT></UL>)",
       "甲=a.html 乙=b.html"},
      {"nested under a heading",
       R"(<ul><li><object type="text/sitemap"><param name="Name" value="维护"></object>
        <ul><li><object type="text/sitemap"><param name="Name" value="恢复">
        <param name="Local" value="restore.html"></object></ul>
        <li><object type="text/sitemap"><param name="Name" value="关于">
        <param name="Local" value="about.html"></object></ul>)",
       "维护=[恢复=restore.html] 关于=about.html"},
      {"quotes, case and entities",
       R"(<UL><LI><OBJECT TYPE='text/sitemap'><PARAM NAME=name VALUE='A &amp; B'>
        <PARAM name="LOCAL" value="x.html#y"></OBJECT></UL>)",
       "A & B=x.html#y"},
      {"other objects and nameless entries",
       R"(<OBJECT type="text/site properties"><param name="Name" value="no"></OBJECT>
        <UL><LI><OBJECT type="text/sitemap"><param name="Local" value="n.html"></OBJECT>
        <LI><OBJECT type="text/sitemap"><param name="Name" value="yes"></OBJECT></UL>)",
       "yes="},
      {"unclosed lists and stray closers", R"(</UL></UL><UL><UL><LI><OBJECT type="text/sitemap">
        <param name="Name" value="deep"><param name="Local" value="d.html"></OBJECT>)",
       "deep=d.html"},
      {"not a site map", "\x01\x02 <<>> </object> <param name=Name value=x>", ""},
  };
  // A lambda cannot name itself, so it is held in a std::function and captures that variable by
  // reference. Children are printed in place of the entry's own address, as in
  // "维护=[恢复=restore.html]", so the address of an entry that has children is not checked here.
  std::function<QString(const std::vector<HelpSitemapEntry>&)> show =
      [&](const std::vector<HelpSitemapEntry>& v) {
        QStringList parts;
        for (const HelpSitemapEntry& e : v)
          parts << e.name + "=" + (e.children.empty() ? e.local : "[" + show(e.children) + "]");
        return parts.join(' ');
      };
  for (const Case& c : cases)
    EXPECT_EQ(show(rt::parse_help_sitemap(QString::fromUtf8(c.html))), QString::fromUtf8(c.wanted))
        << c.name;
}

}  // namespace
