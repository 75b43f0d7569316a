#pragma once

#include "runtime/core/pipeline.h"

// The pipeline object bound to pipe_hbphtr (market prices), for code that creates it and
// starts it like any pipeline object; registered as the class "up_hbphtr".
class up_hbphtr : public rt::Pipeline {
  Q_OBJECT

 public:
  // The ancestor's creation first, then the constructor event.
  up_hbphtr();
  // The destructor event first, then the ancestor's destruction.
  ~up_hbphtr() override;
};
