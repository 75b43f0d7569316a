#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

// The built qovi, started as a process of its own on the offscreen platform (or as env says),
// with the test's ODBC files; killed at the end if it still runs.
class StartedProgram {
 public:
  explicit StartedProgram(const std::string& folder,
                          QProcessEnvironment env = offscreen_environment());
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // This process's environment on the offscreen platform, without an X display.
  static QProcessEnvironment offscreen_environment();

  bool running() const { return process_.state() != QProcess::NotRunning; }
  // Waits for the end; false when it still runs after timeout_ms.
  bool wait_finished(int timeout_ms);
  int exit_code() const;
  bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
  // Standard error so far.
  std::string error_output();
  qint64 pid() const { return process_.processId(); }

 private:
  QProcess process_;
  QByteArray error_;
};
