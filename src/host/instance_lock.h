#pragma once

#include <string>

// One running qovi per program folder: an exclusive flock on "qovi.lock" in the folder, held
// until the process ends (the kernel releases it however the process ends). Unlike the window
// title, it is there from the first moment of the start.
class InstanceLock {
 public:
  explicit InstanceLock(const std::string& folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds it, or the file cannot be opened (error() says why).
  bool held() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

  static constexpr const char* kFileName = "qovi.lock";

 private:
  int fd_ = -1;
  std::string error_;
};
