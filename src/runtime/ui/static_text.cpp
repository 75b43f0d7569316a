/*
 * Implements a plain-text label that reports clicks and mouse moves through dispatch and can be
 * dressed as a link. The link style changes only underline, color and cursor; clicks are reported
 * with or without it.
 */
#include "runtime/ui/static_text.h"

#include <QMouseEvent>

#include "runtime/ui/control_support.h"

namespace rt {

StaticText::StaticText(QWidget* parent, const std::string& name) : QLabel(parent) {
  name_control(this, name);
  setMouseTracking(true);
  // Texts come from settings, files and the registry: a "<b>" in them is text, not markup.
  setTextFormat(Qt::PlainText);
}

std::string StaticText::text() const {
  return QLabel::text().toStdString();
}

void StaticText::set_text(const std::string& text) {
  setText(QString::fromStdString(text));
  // The text doubles as the accessible text until set_accessible is called once; from then on text
  // changes leave it alone.
  if (!accessible_set_) set_accessible_text(this, text);
}

void StaticText::set_accessible(const std::string& text) {
  accessible_set_ = true;
  set_accessible_text(this, text);
}

void StaticText::set_link_style(bool on) {
  link_ = on;
  QFont f = font();
  f.setUnderline(on);
  setFont(f);
  if (on) {
    set_text_color(this, QColor(0, 0, 255));
    setCursor(Qt::PointingHandCursor);
  } else {
    // An empty palette drops the link color, so the label takes its colors from its surroundings
    // again.
    setPalette(QPalette());
    unsetCursor();
  }
}

void StaticText::fire_clicked() {
  dispatch(clicked, this, &StaticText::ancestor_clicked);
}

void StaticText::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (is_click_release(this, e)) fire_clicked();
}

void StaticText::mouseMoveEvent(QMouseEvent* e) {
  QLabel::mouseMoveEvent(e);
  dispatch_mousemove(e, mousemove, this, &StaticText::ancestor_mousemove);
}

}  // namespace rt
