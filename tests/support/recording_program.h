#pragma once

#include <string>
#include <vector>

// A program of the given name that records how it was called, put into a temporary folder
// at the front of PATH until destruction (PATH is restored). Each call records its arguments
// and the WINEPREFIX it saw.
class RecordingProgram {
 public:
  explicit RecordingProgram(const std::string& name);
  ~RecordingProgram();
  RecordingProgram(const RecordingProgram&) = delete;
  RecordingProgram& operator=(const RecordingProgram&) = delete;

  struct Call {
    std::vector<std::string> args;
    std::string wineprefix;
  };
  // The calls finished so far, oldest first.
  std::vector<Call> calls() const;
  // Waits (running the event loop) until at least n calls have finished; false on timeout.
  bool wait_for_calls(size_t n, int timeout_ms = 10000) const;
  const std::string& program() const { return program_; }
  const std::string& folder() const { return dir_; }

 private:
  std::string dir_;
  std::string program_;
  std::string old_path_;
};
