/*
 * Shows one archive as a contents tree and a keyword list beside the page. set_archive() fills
 * both lists and stores each entry's address in its item; choosing an item goes through
 * open_local() and show_topic() to the browser, whose sourceChanged signal makes page_changed()
 * select the matching contents entry. The window also attaches itself to the current modal window
 * through its native handle, which exists only once it has been shown, and it saves its size on
 * hiding.
 */
#include "runtime/ui/help_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "runtime/ui/help_archive.h"
#include "runtime/ui/help_browser.h"
#include "runtime/ui/help_sitemap.h"

namespace rt {

namespace {

// The item data role that holds an entry's address inside the help file, used by both the tree and
// the index list.
constexpr int kLocalRole = Qt::UserRole + 1;
const QSize kDefaultSize(900, 640);

// "page.html#part" → "page.html", lower case: how two addresses name the same page.
QString page_key(QString local) {
  const qsizetype hash = local.indexOf('#');
  if (hash >= 0) local.truncate(hash);
  while (local.startsWith('/')) local.remove(0, 1);
  return local.toLower();
}

std::vector<HelpSitemapEntry> sitemap_of(const HelpArchive& a, const QString& file) {
  if (file.isEmpty()) return {};
  // Contents and index names are kept without a leading slash, so one is added to form the archive
  // path. A name that is not in the archive gives an empty list.
  std::optional<QByteArray> bytes = a.object("/" + file);
  return bytes ? parse_help_sitemap(HelpArchive::decode(*bytes)) : std::vector<HelpSitemapEntry>{};
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("help_window");
  // Closing destroys the window, so outside pointers to it must be guarded, as HelpViewer does
  // with a QPointer.
  setAttribute(Qt::WA_DeleteOnClose);

  toolbar_ = new QToolBar("导航", this);
  toolbar_->setMovable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back_ = toolbar_->addAction(style()->standardIcon(QStyle::SP_ArrowBack), "后退(&B)");
  forward_ = toolbar_->addAction(style()->standardIcon(QStyle::SP_ArrowForward), "前进(&F)");
  back_->setShortcut(QKeySequence::Back);
  forward_->setShortcut(QKeySequence::Forward);
  back_->setEnabled(false);
  forward_->setEnabled(false);

  contents_ = new QTreeWidget;
  contents_->setObjectName("help_contents");
  contents_->setHeaderHidden(true);
  contents_->setAccessibleName("目录");

  auto* index_page = new QWidget;
  index_filter_ = new QLineEdit;
  index_filter_->setObjectName("help_index_filter");
  index_filter_->setPlaceholderText("键入要查找的关键字");
  index_filter_->setAccessibleName("键入要查找的关键字");
  index_ = new QListWidget;
  index_->setObjectName("help_index");
  index_->setAccessibleName("索引");
  auto* index_layout = new QVBoxLayout(index_page);
  index_layout->setContentsMargins(0, 0, 0, 0);
  index_layout->addWidget(index_filter_);
  index_layout->addWidget(index_);

  tabs_ = new QTabWidget;
  tabs_->addTab(contents_, "目录(&C)");
  tabs_->addTab(index_page, "索引(&N)");

  browser_ = new HelpBrowser;
  browser_->setObjectName("help_page");

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(tabs_);
  split->addWidget(browser_);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({240, 660});

  addToolBar(toolbar_);
  setCentralWidget(split);

  connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
  // Both buttons start disabled and from here on follow the browser's history.
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::page_changed);
  connect(contents_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { open_local(item->data(0, kLocalRole).toString()); });
  // Activation covers the keyboard, where Enter on an entry produces no click.
  connect(contents_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { open_local(item->data(0, kLocalRole).toString()); });
  connect(index_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { open_local(item->data(kLocalRole).toString()); });
  connect(index_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { open_local(item->data(kLocalRole).toString()); });
  connect(index_filter_, &QLineEdit::textChanged, this, &HelpWindow::index_typed);
  // Choosing the index is choosing to type a keyword.
  connect(tabs_, &QTabWidget::currentChanged, this, [this, index_page](int page) {
    if (tabs_->widget(page) == index_page && isActiveWindow()) index_filter_->setFocus();
  });
  connect(index_filter_, &QLineEdit::returnPressed, this, [this] {
    if (QListWidgetItem* item = index_->currentItem())
      open_local(item->data(kLocalRole).toString());
  });

  // A missing value reads as an invalid size and gives the default of 900 by 640. So does a stored
  // size that is too small, such as 150 by 400, whose width is below 200.
  const QSize saved =
      QSettings(settings_file(), QSettings::IniFormat).value("window/size").toSize();
  resize(saved.isValid() && saved.width() >= 200 && saved.height() >= 150 ? saved : kDefaultSize);
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::settings_file() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // An unset or relative XDG_CONFIG_HOME is ignored in favour of .config in the home folder.
  if (!base.startsWith('/')) base = QDir::homePath() + "/.config";
  return base + "/qovi/help.ini";
}

void HelpWindow::set_archive(std::shared_ptr<const HelpArchive> archive) {
  // HelpViewer hands over the same pointer while the file is unchanged, so a repeated call keeps
  // the history, the selection and the typed keyword.
  if (archive == archive_) return;
  archive_ = std::move(archive);
  browser_->set_archive(archive_);
  browser_->clearHistory();
  contents_->clear();
  index_->clear();
  index_filter_->clear();
  if (!archive_) return;
  QString title = archive_->title();
  if (title.isEmpty())
    title = QFileInfo(QString::fromStdString(archive_->file())).completeBaseName();
  setWindowTitle(title);
  fill_contents(sitemap_of(*archive_, archive_->contents_file()), nullptr);
  contents_->expandAll();
  fill_index(sitemap_of(*archive_, archive_->index_file()), {});
  // The index is sorted once after filling; the contents tree keeps the order of the file.
  index_->sortItems();
}

void HelpWindow::fill_contents(const std::vector<HelpSitemapEntry>& entries,
                               QTreeWidgetItem* parent) {
  for (const HelpSitemapEntry& e : entries) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
    item->setText(0, e.name);
    // Headings store an empty address, which open_local() ignores.
    item->setData(0, kLocalRole, e.local);
    fill_contents(e.children, item);
  }
}

// Flattens the index tree into rows that carry the names of their parents: "Size" under "Fonts"
// becomes "Fonts, Size". An entry without a page adds no row, but its name still prefixes its
// children.
void HelpWindow::fill_index(const std::vector<HelpSitemapEntry>& entries, const QString& prefix) {
  for (const HelpSitemapEntry& e : entries) {
    const QString name = prefix.isEmpty() ? e.name : prefix + ", " + e.name;
    if (!e.local.isEmpty()) {
      auto* item = new QListWidgetItem(name, index_);
      item->setData(kLocalRole, e.local);
    }
    fill_index(e.children, name);
  }
}

bool HelpWindow::show_topic(const QString& topic) {
  const QUrl url = HelpBrowser::url_of(topic);
  // Checked before the source is set, so an unknown topic leaves the current page and the history
  // alone.
  if (!browser_->has_page(url)) return false;
  browser_->setSource(url);
  return true;
}

QString HelpWindow::current_topic() const {
  // The path excludes the fragment, so "a.html#data" is reported as "a.html".
  QString path = browser_->source().path();
  while (path.startsWith('/')) path.remove(0, 1);
  return path;
}

void HelpWindow::open_local(const QString& local) {
  if (!local.isEmpty()) show_topic(local);
}

void HelpWindow::page_changed(const QUrl& url) {
  browser_->setAccessibleName(browser_->documentTitle());
  const QString key = page_key(url.path());
  for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
    // Parts of a page are not told apart: for "a.html#x" the first entry in tree order that points
    // into a.html is selected. If none does, the selection stays as it was.
    if (page_key((*it)->data(0, kLocalRole).toString()) == key) {
      // This emits neither itemClicked nor itemActivated, so selecting the entry does not open the
      // page again.
      contents_->setCurrentItem(*it);
      return;
    }
  }
}

void HelpWindow::index_typed(const QString& text) {
  if (text.isEmpty()) return;
  for (int i = 0; i < index_->count(); ++i) {
    // Takes the first row that begins with the text and only selects it; Enter in the filter opens
    // it. Without a match the earlier selection remains.
    if (index_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
      index_->setCurrentRow(i);
      index_->scrollToItem(index_->item(i), QAbstractItemView::PositionAtTop);
      return;
    }
  }
}

void HelpWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The native handle is created by the time of the first show, not in the constructor, so the
  // filter is installed here. The flag keeps later shows from installing it again.
  if (!watching_handle_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    watching_handle_ = true;
  }
  // A modal dialog may already be open when help is shown, so the check cannot wait for a blocked
  // event.
  stay_usable_under_modal();
}

void HelpWindow::hideEvent(QHideEvent* event) {
  // Closing a visible window hides it first, so this also saves the size on close.
  save_size();
  QMainWindow::hideEvent(event);
}

// A modal dialog blocks every window that is not its own (its child or transient). The help
// window attaches itself, inside the toolkit only, to the newest modal window, so that it
// is never blocked; for a plain top-level window this sets no window-manager hint, so it
// stays an independent window on the desktop.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // The call is queued so that the transient parent changes after the toolkit has finished
  // delivering the blocked event.
  if (watched == windowHandle() && event->type() == QEvent::WindowBlocked)
    QMetaObject::invokeMethod(this, &HelpWindow::stay_usable_under_modal, Qt::QueuedConnection);
  return QMainWindow::eventFilter(watched, event);
}

// May run any number of times: it compares the current modal window with the present transient
// parent and changes it only if they differ. Without a modal window the parent is set back to
// null.
void HelpWindow::stay_usable_under_modal() {
  QWindow* self = windowHandle();
  if (!self) return;
  QWindow* modal = QGuiApplication::modalWindow();
  // A window cannot be its own transient parent.
  if (modal == self) modal = nullptr;
  if (self->transientParent() != modal) self->setTransientParent(modal);
  // When that dialog goes away, the toolkit only rechecks windows that it had blocked; the
  // dialog under it would then block this window without saying so.
  disconnect(parent_hidden_);
  // Only the newest modal window is watched. If dialog B opens over A, help attaches to B; when B
  // hides, the queued call finds A as the modal window and attaches to that.
  if (modal)
    parent_hidden_ = connect(modal, &QWindow::visibleChanged, this, [this](bool visible) {
      if (!visible)
        QMetaObject::invokeMethod(this, &HelpWindow::stay_usable_under_modal, Qt::QueuedConnection);
    });
}

void HelpWindow::save_size() const {
  // The per-user folder also holds secrets: made private when the help window makes it.
  const QString dir = QFileInfo(settings_file()).absolutePath();
  // Permissions are set only on a folder created here, and before the settings are written into
  // it; an existing folder keeps its own.
  if (!QFileInfo::exists(dir) && QDir().mkpath(dir))
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QSettings s(settings_file(), QSettings::IniFormat);
  s.setValue("window/size", size());
}

}  // namespace rt
