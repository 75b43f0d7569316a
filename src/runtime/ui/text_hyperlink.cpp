/*
 * Lets the base class handle a mouse release first, then opens the url if the left button was
 * released inside the widget; an empty url opens nothing.
 */
#include "runtime/ui/text_hyperlink.h"

#include <QMouseEvent>

#include "runtime/ui/browser.h"

namespace rt {

TextHyperlink::TextHyperlink(QWidget* parent, const std::string& name) : StaticText(parent, name) {
  set_link_style(true);
}

void TextHyperlink::open_link() {
  if (!url.empty()) open_url(url);
}

void TextHyperlink::mouseReleaseEvent(QMouseEvent* e) {
  StaticText::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open_link();
}

}  // namespace rt
