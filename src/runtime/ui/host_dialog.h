#pragma once

#include <QDialog>

namespace rt {

class Window;

// The top-level widget of Response windows.
class HostDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HostDialog(Window* w);
  Window* window_object() const;
  void reject() override;  // Esc and the title bar close go through the Window

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace rt
