#pragma once

#include <string>

#include "outside/n_tooltip.h"
#include "outside/nvo_tooltip.h"
#include "runtime/ui/window.h"
#include "ui_w_email.h"

// A short mail, by default feedback to the maker's support address, handed to the user's
// mail client.
// The controls and their layout are in w_email.ui; this class holds the events.
class w_email : public rt::Window, public Ui::w_email {
  Q_OBJECT

 public:
  w_email();

  void create() override;
  void open() override;

  nvo_tooltip tooltip;
  n_tooltip inv_tooltip;

  // Where the default mail client's command is registered.
  static constexpr const char* kMailtoCommandKey =
      "HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command";
  // True when the registered command looks like the mail client this window expects.
  static bool mail_client_expected(const std::string& command);

 protected:
  explicit w_email(std::string class_name);

 private:
  void wire();
  void cb_1_clicked();
  void mle_1_mousemove();
  void mle_1_ctrl_enter();
};
