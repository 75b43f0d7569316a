#pragma once

#include <QObject>
#include <string>

namespace rt {

// The runtime's application settings.
class Application : public QObject {
  Q_OBJECT

 public:
  std::string app_name;
  bool toolbar_text = false;
  std::string microhelp_default = "就绪";
  std::string toolbar_frame_title;
  std::string toolbar_sheet_title;
  std::string toolbar_popmenu_text;
  std::string dw_message_title;
  // The program ends when its last window closes or halt_close() runs (tests turn this off).
  bool quit_on_last_window_closed = true;

  void set_toolbar_text(bool on);

 signals:
  void toolbar_text_changed(bool on);
};

Application& application();

}  // namespace rt
