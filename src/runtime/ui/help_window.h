#pragma once

#include <QMainWindow>
#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QAction;
class QUrl;

namespace rt {

class HelpArchive;
class HelpBrowser;
struct HelpSitemapEntry;

// The program's help window: an ordinary top-level window with the contents and the index of
// a help file on the left and the page on the right. It stays usable while a modal dialog is
// open, since that dialog is usually the one that asked for help.
class HelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  ~HelpWindow() override;

  void set_archive(std::shared_ptr<const HelpArchive> archive);
  const HelpArchive* archive() const { return archive_.get(); }
  // False (and nothing changes) when the topic is not in the file.
  bool show_topic(const QString& topic);
  // The page shown, as a topic name ("ksrm.html").
  QString current_topic() const;

  HelpBrowser* browser() const { return browser_; }
  QTreeWidget* contents() const { return contents_; }
  QListWidget* index() const { return index_; }

  // ~/.config/qovi/help.ini (or under $XDG_CONFIG_HOME): where the window keeps its size.
  static QString settings_file();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void fill_contents(const std::vector<HelpSitemapEntry>& entries, QTreeWidgetItem* parent);
  void fill_index(const std::vector<HelpSitemapEntry>& entries, const QString& prefix);
  void open_local(const QString& local);
  // The source is not yet updated when the browser reports the first page.
  void page_changed(const QUrl& url);
  void index_typed(const QString& text);
  void stay_usable_under_modal();
  void save_size() const;

  std::shared_ptr<const HelpArchive> archive_;
  HelpBrowser* browser_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTreeWidget* contents_ = nullptr;
  QLineEdit* index_filter_ = nullptr;
  QListWidget* index_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
  bool watching_handle_ = false;
  QMetaObject::Connection parent_hidden_;
};

}  // namespace rt
