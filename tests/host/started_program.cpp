/*
 * Starts qovi as a child process with a chosen folder and environment, then lets a test wait for
 * it and collect its exit code and error text. The environment is set before the start because a
 * running child cannot receive it.
 */
#include "started_program.h"

StartedProgram::StartedProgram(const std::string& folder, QProcessEnvironment env) {
  process_.setProcessEnvironment(env);
  process_.start(QStringLiteral(QOVI_EXE), {"--folder", QString::fromStdString(folder)});
  process_.waitForStarted(10000);
}

StartedProgram::~StartedProgram() {
  if (running()) {
    process_.kill();
    process_.waitForFinished(10000);
  }
}

QProcessEnvironment StartedProgram::offscreen_environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("LC_ALL", "C.UTF-8");
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QOVI_TEST");
  return env;
}

bool StartedProgram::wait_finished(int timeout_ms) {
  // waitForFinished returns false for a process that has already ended, so that case is answered
  // first.
  return !running() || process_.waitForFinished(timeout_ms);
}

int StartedProgram::exit_code() const {
  return process_.exitCode();
}

std::string StartedProgram::error_output() {
  // Each read empties the process's buffer, so error_ gathers the pieces and every call returns
  // the whole text.
  error_ += process_.readAllStandardError();
  return error_.toStdString();
}
