#pragma once

#include <memory>
#include <string>

namespace rt {
class Transaction;
}

// The runtime's objects for dynamic SQL and errors; no part of the program uses them beyond
// their existence, but hb creates and destroys them in the program's order.
struct DynamicDescriptionArea {};
struct DynamicStagingArea {};
struct ErrorObject {
  long number = 0;
  std::string text;
};

extern DynamicDescriptionArea* sqlda;
extern DynamicStagingArea* sqlsa;
extern ErrorObject* error;

// The application object: the program's start-up.
class hb {
 public:
  hb();
  ~hb();  // runs destroy() if it has not run
  hb(const hb&) = delete;
  hb& operator=(const hb&) = delete;

  // Application name "hb" and its design settings; creates message, sqlca, sqlda, sqlsa,
  // error in that order.
  void create();
  // Configures sqlca, applies [main] toolbartxt, gi_qx = 2, registers the data sources when
  // [main] odbcregflg is "1", then either raises a running instance (and opens nothing) or
  // opens w_main and then w_login. commandline is not used.
  void open(const std::string& commandline);
  // Destroys sqlca, sqlda, sqlsa, error, message; missing objects are skipped.
  void destroy();

  // True when open found another instance and ended there.
  bool found_running_instance() const { return found_running_; }

 private:
  bool created_ = false;
  bool found_running_ = false;
};
