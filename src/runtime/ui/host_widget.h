#pragma once

#include <QWidget>

namespace rt {

class Window;

// The top-level widget of Main and Popup windows: hands its events to the Window.
class HostWidget : public QWidget {
  Q_OBJECT

 public:
  explicit HostWidget(Window* w);
  Window* window_object() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace rt
