#pragma once

#include <QMainWindow>

namespace rt {

class Window;

// The top-level widget of MDI frames.
class HostMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HostMainWindow(Window* w);
  Window* window_object() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace rt
