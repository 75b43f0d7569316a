/*
 * Finds a Windows path inside the Wine prefix on disk and starts the program with wine. The lookup
 * walks the path one name at a time, because Windows ignores case in names while the file system
 * here may not. Starting does the lookup first and gives up with -1 before any process is made;
 * wine itself then gets the Windows path as the caller wrote it.
 */
#include "runtime/core/windows_program.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include "runtime/core/registry.h"

namespace rt {

namespace {

// The entry of folder whose name equals name without regard to case ("" when none).
QString entry_ignoring_case(const QDir& folder, const QString& name) {
  // An exact match wins, which matters when two entries differ only in case, and it saves listing
  // the folder.
  if (folder.exists(name)) return name;
  // Hidden is needed for names that start with a dot, which a plain listing leaves out.
  const QStringList entries =
      folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

}  // namespace

std::string windows_path_in_prefix(const std::string& windows_path) {
  QString path = QString::fromStdString(windows_path);
  // Relative paths, UNC paths and drive-relative ones such as "C:X.EXE" are refused here.
  if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return {};
  const QString drive = QStringLiteral("drive_") + path[0].toLower();
  QDir at(QString::fromStdString(wine_prefix()));
  QString found = entry_ignoring_case(at, drive);
  if (found.isEmpty()) return {};
  QString real = at.filePath(found);
  // "C:\Apps\X.EXE" gives the parts "Apps" and "X.EXE", looked up in turn below drive_c; a doubled
  // separator adds no part.
  const QStringList parts =
      path.mid(3).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    // Dot parts are refused, since ".." would climb out of the folder reached so far.
    if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
    at = QDir(real);
    found = entry_ignoring_case(at, part);
    if (found.isEmpty()) return {};
    real = at.filePath(found);
  }
  return QFileInfo(real).isFile() ? real.toStdString() : std::string();
}

int run_windows_program(const std::string& windows_path, bool maximized) {
  if (windows_path_in_prefix(windows_path).empty()) return -1;
  const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
  if (wine.isEmpty()) return -1;
  QStringList args{QStringLiteral("start")};
  if (maximized) args << QStringLiteral("/max");
  args << QString::fromStdString(windows_path);
  QProcess process;
  process.setProgram(wine);
  process.setArguments(args);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Must name the same prefix as the lookup, or wine could search a different drive_c from the one
  // just checked.
  env.insert(QStringLiteral("WINEPREFIX"), QString::fromStdString(wine_prefix()));
  process.setProcessEnvironment(env);
  process.setStandardInputFile(QProcess::nullDevice());
  // The program runs on independently of this process, so 1 says that wine was launched and
  // nothing about how the program ended.
  return process.startDetached() ? 1 : -1;
}

}  // namespace rt
