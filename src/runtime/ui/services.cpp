/*
 * Sends every message box and file dialog request to one replaceable service, so callers of the
 * free functions need not know which implementation answers. The service sits in a function-local
 * static that starts out as the Qt one. The Qt dialogs in turn use qt_filter to turn the runtime's
 * comma-separated filter into Qt's form.
 */
#include "runtime/ui/services.h"

#include <QString>
#include <QStringList>

#include "runtime/ui/qt_dialogs.h"

namespace rt {

namespace {
std::unique_ptr<DialogService>& current() {
  static std::unique_ptr<DialogService> s = std::make_unique<QtDialogs>();
  return s;
}
}  // namespace

DialogService::~DialogService() = default;

void set_dialog_service(std::unique_ptr<DialogService> service) {
  // The old service is destroyed here, so a reference from dialog_service() must not be kept
  // across this call.
  current() = service ? std::move(service) : std::make_unique<QtDialogs>();
}

DialogService& dialog_service() {
  return *current();
}

int messagebox(const std::string& title, const std::string& text, Icon icon, Buttons b,
               int default_button) {
  return dialog_service().messagebox(title, text, icon, b, default_button);
}

int get_file_save_name(const std::string& title, std::string& path, std::string& file,
                       const std::string& ext, const std::string& filter, ReplacePrompt prompt) {
  return dialog_service().file_dialog(true, title, path, file, ext, filter, prompt);
}

int get_file_open_name(const std::string& title, std::string& path, std::string& file,
                       const std::string& ext, const std::string& filter) {
  return dialog_service().file_dialog(false, title, path, file, ext, filter,
                                      ReplacePrompt::DontAsk);
}

std::string qt_filter(const std::string& runtime_filter) {
  QStringList parts = QString::fromStdString(runtime_filter).split(',');
  QStringList out;
  // Parts are read in pairs: "Images,*.png;*.jpg" becomes "Images (*.png *.jpg)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // The runtime separates several patterns with ';', Qt with blanks.
    QString patterns = parts[i + 1].trimmed().split(';', Qt::SkipEmptyParts).join(' ');
    out << QStringLiteral("%1 (%2)").arg(description, patterns);
  }
  // A last part without a pattern matches everything: "Docs" becomes "Docs (*)". A blank one is
  // dropped, so an empty filter stays empty.
  if (parts.size() % 2 == 1 && !parts.back().trimmed().isEmpty())
    out << QStringLiteral("%1 (*)").arg(parts.back().trimmed());
  return out.join(";;").toStdString();
}

}  // namespace rt
