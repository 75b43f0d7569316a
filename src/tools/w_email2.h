#pragma once

#include "tools/w_email.h"

// The mail window addressed to the recipient its opener passes as the string parameter.
class w_email2 : public w_email {
  Q_OBJECT

 public:
  w_email2();

  void open() override;
};
