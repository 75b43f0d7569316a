#pragma once

#include <QTextBrowser>
#include <memory>

namespace rt {

class HelpArchive;

// The page pane of the help window: pages, pictures and style sheets come from the help file
// alone ("chm:/page.html"); links that lead out of it are not followed, and nothing is fetched
// from the network.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit HelpBrowser(QWidget* parent = nullptr);

  void set_archive(std::shared_ptr<const HelpArchive> archive);
  // The address of a topic of the file ("ksrm.html#data" → chm:/ksrm.html#data).
  static QUrl url_of(const QString& topic);
  // True when the page of the address is in the file.
  bool has_page(const QUrl& url) const;

  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void follow(const QUrl& url);

  std::shared_ptr<const HelpArchive> archive_;
};

}  // namespace rt
