#include "runtime/ui/host_widget.h"

#include <QAccessibleWidget>

#include "runtime/ui/window.h"

namespace rt {

namespace {

// A plain top-level QWidget reads as a filler pane; a Main window is a window to screen readers.
QAccessibleInterface* main_window_accessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(HostWidget::staticMetaObject.className())) return nullptr;
  auto* host = static_cast<HostWidget*>(object);
  Window* w = host->window_object();
  if (!w || w->kind() != WindowKind::Main) return nullptr;
  return new QAccessibleWidget(host, QAccessible::Window);
}

}  // namespace

HostWidget::HostWidget(Window* w) : Host(w) {
  static const bool installed = (QAccessible::installFactory(main_window_accessible), true);
  (void)installed;
}

}  // namespace rt
