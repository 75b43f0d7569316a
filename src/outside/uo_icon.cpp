/*
 * Shows one icon in a centred label that fills the control. of_loadicon tries the built-in
 * resources before the disk and touches the label only once it has a pixmap, so a failed load
 * keeps the earlier picture.
 */
#include "outside/uo_icon.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "runtime/ui/control_support.h"

uo_icon::uo_icon(QWidget* parent, const std::string& name) : rt::UserObject(parent, name) {
  label_ = new QLabel(this);
  label_->setObjectName("p_icon");
  label_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
}

int uo_icon::of_loadicon(const std::string& file) {
  const QString name = QString::fromStdString(file);
  QString path = QStringLiteral(":/qovi/icons/") + name;
  if (!QFile::exists(path)) path = name;
  if (!QFile::exists(path)) return -1;
  const QIcon icon(path);
  // A size of 0 or below falls back to 32.
  const int edge = size > 0 ? size : 32;
  const QPixmap pm = icon.pixmap(edge, edge);
  if (pm.isNull()) return -1;
  label_->setPixmap(pm);
  return 1;
}

void uo_icon::set_accessible(const std::string& text) {
  rt::set_accessible_text(this, text);
  rt::set_accessible_text(label_, text);
}
