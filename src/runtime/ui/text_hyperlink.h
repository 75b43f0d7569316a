#pragma once

#include <string>

#include "runtime/ui/static_text.h"

namespace rt {

// A text in link style that opens its url in the browser when clicked.
class TextHyperlink : public StaticText {
  Q_OBJECT

 public:
  explicit TextHyperlink(QWidget* parent = nullptr, const std::string& name = {});
  std::string url;
  // Opens url; the clicked script runs as well.
  void open_link();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace rt
