#pragma once

#include <string>

#include "runtime/ui/picture.h"

namespace rt {

// A picture that opens its url in the browser when clicked.
class PictureHyperlink : public Picture {
  Q_OBJECT

 public:
  explicit PictureHyperlink(QWidget* parent = nullptr, const std::string& name = {});
  std::string url;
  // Opens url; the clicked script runs as well.
  void open_link();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace rt
