/*
 * Answers a help call in fixed order: resolve the file, get its archive, check the topic, and only
 * then create or reuse the window. Each check that fails returns 0 before the window is touched,
 * so a bad call leaves an open window on its page. The last archive and the window pointer are
 * function statics shared by all calls.
 */
#include "runtime/ui/help_viewer.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <memory>

#include "runtime/ui/help_archive.h"
#include "runtime/ui/help_browser.h"
#include "runtime/ui/help_window.h"

namespace rt {

namespace {

// A cache of one file. Path, modification time and size must all match for the archive to be
// reused.
struct OpenFile {
  QString path;
  QDateTime modified;
  qint64 size = -1;
  std::shared_ptr<const HelpArchive> archive;
};

OpenFile& open_file() {
  static OpenFile f;
  return f;
}

QPointer<HelpWindow>& the_window() {
  // The window deletes itself when closed; the QPointer then turns null and the next call makes a
  // new window.
  static QPointer<HelpWindow> w;
  return w;
}

// The archive of the file, read again only when the file changed on disk.
std::shared_ptr<const HelpArchive> archive_of(const QString& canonical) {
  const QFileInfo info(canonical);
  OpenFile& f = open_file();
  if (f.archive && f.path == canonical && f.modified == info.lastModified() &&
      f.size == info.size())
    return f.archive;
  std::shared_ptr<const HelpArchive> a = HelpArchive::load(canonical.toStdString());
  if (!a) return nullptr;
  // Reached only after a successful load, so a file that fails to open leaves the cached one in
  // place.
  f = {canonical, info.lastModified(), info.size(), a};
  return a;
}

// The window is the context object of the quit connection, so if it was closed earlier the
// connection is gone and it is not deleted twice.
HelpWindow* make_window() {
  auto* w = new HelpWindow;
  the_window() = w;
  // The help window closes with the program.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [w] { delete w; });
  return w;
}

}  // namespace

std::string HelpViewer::file_part(const std::string& file_and_window) {
  // A '>' with a slash somewhere after it belongs to a folder name: "help.chm>main" gives
  // "help.chm", while "/a>b/help.chm" stays whole.
  const size_t gt = file_and_window.rfind('>');
  if (gt == std::string::npos || file_and_window.find('/', gt) != std::string::npos)
    return file_and_window;
  return file_and_window.substr(0, gt);
}

HelpWindow* HelpViewer::window() {
  return the_window();
}

long HelpViewer::html_help(const HelpCall& call) {
  if (call.command != kHelpDisplayTopic || !qobject_cast<QApplication*>(qApp)) return 0;
  const QString canonical =
      QFileInfo(QString::fromStdString(file_part(call.file))).canonicalFilePath();
  // Qt returns an empty canonical path when the file does not exist.
  if (canonical.isEmpty()) return 0;
  std::shared_ptr<const HelpArchive> archive = archive_of(canonical);
  if (!archive) return 0;
  QString topic = QString::fromStdString(call.topic).trimmed();
  if (topic.isEmpty()) topic = archive->default_topic();
  if (!archive->contains(HelpBrowser::url_of(topic).path())) return 0;
  HelpWindow* w = the_window();
  if (!w) w = make_window();
  w->set_archive(archive);
  w->show_topic(topic);
  w->show();
  if (w->isMinimized()) w->showNormal();
  // The offscreen platform cannot raise and says so on every call.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  w->activateWindow();
  return static_cast<long>(w->winId());
}

}  // namespace rt
