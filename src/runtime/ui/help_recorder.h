#pragma once

#include <vector>

#include "runtime/ui/help.h"

namespace rt {

// Tests: records every help call. Answers 0 and shows nothing, unless it passes the calls on
// to the help viewer.
class HelpRecorder : public HelpService {
 public:
  explicit HelpRecorder(bool pass_on_to_viewer = false);
  ~HelpRecorder() override;

  long html_help(const HelpCall& call) override;
  const std::vector<HelpCall>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

  // The recorder installed last and still alive.
  static HelpRecorder* current();

 private:
  std::vector<HelpCall> calls_;
  std::unique_ptr<HelpService> viewer_;
};

}  // namespace rt
