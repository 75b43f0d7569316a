/*
 * Builds a row of sunken fixed-width panels, each a frame holding an icon label and a text label.
 * Panels are addressed by the 1-based index that add_panel returns; an index out of range is
 * ignored by the setters and answered with an empty text, 0 or nullptr by the getters. Qt's parent
 * tree owns the widgets, and panels_ only points to them.
 */
#include "runtime/ui/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "runtime/ui/control_support.h"

namespace rt {

StatusBar::StatusBar(QWidget* parent, const std::string& name) : QWidget(parent) {
  name_control(this, name);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(2);
  lay->addStretch(1);
}

int StatusBar::add_panel(int width_px, const std::string& text, const QIcon& icon) {
  auto* box = new QFrame(this);
  box->setFrameShape(QFrame::Panel);
  box->setFrameShadow(QFrame::Sunken);
  box->setFixedWidth(width_px);
  auto* lay = new QHBoxLayout(box);
  lay->setContentsMargins(2, 0, 2, 0);
  lay->setSpacing(2);
  auto* ic = new QLabel(box);
  auto* tx = new QLabel(QString::fromStdString(text), box);
  int index1 = static_cast<int>(panels_.size()) + 1;
  ic->setObjectName(QString("panel%1_icon").arg(index1));
  tx->setObjectName(QString("panel%1").arg(index1));
  lay->addWidget(ic);
  lay->addWidget(tx, 1);
  auto* outer = static_cast<QHBoxLayout*>(layout());
  // The last layout item is the stretch added by the constructor, and panels go in before it so
  // they stay packed together: with two panels the count is 3 and the new one goes to position 2.
  outer->insertWidget(outer->count() - 1, box);
  // Must come before set_panel_icon, which ignores an index beyond panel_count().
  panels_.push_back({ic, tx, width_px});
  set_panel_icon(index1, icon);
  return index1;
}

std::string StatusBar::panel_text(int index1) const {
  QLabel* l = panel_label(index1);
  return l ? l->text().toStdString() : "";
}

void StatusBar::set_panel_text(int index1, const std::string& text) {
  if (QLabel* l = panel_label(index1)) {
    l->setText(QString::fromStdString(text));
    l->setAccessibleName(QString::fromStdString(text));
  }
}

void StatusBar::set_panel_icon(int index1, const QIcon& icon) {
  if (index1 < 1 || index1 > panel_count()) return;
  QLabel* ic = panels_[index1 - 1].icon;
  if (icon.isNull()) {
    ic->clear();
    // A hidden label takes no room in the layout, so the text moves up to the panel's edge.
    ic->hide();
  } else {
    ic->setPixmap(icon.pixmap(16, 16));
    ic->show();
  }
}

int StatusBar::panel_width(int index1) const {
  return index1 < 1 || index1 > panel_count() ? 0 : panels_[index1 - 1].width;
}

void StatusBar::set_font(const QFont& font) {
  setFont(font);
  for (auto& p : panels_) p.text->setFont(font);
}

QLabel* StatusBar::panel_label(int index1) const {
  return index1 < 1 || index1 > panel_count() ? nullptr : panels_[index1 - 1].text;
}

}  // namespace rt
