/*
 * Shadows a program with a shell script of the same name at the front of PATH, then reads back
 * what the script wrote. The script leaves one file per call in the calls folder, and those files
 * are the only link between it and the test. calls() therefore reads the folder afresh each time,
 * which lets wait_for_calls simply poll it.
 */
#include "support/recording_program.h"

#include <sys/stat.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

RecordingProgram::RecordingProgram(const std::string& name) {
  std::string tmpl = (fs::temp_directory_path() / "qovi-program-XXXXXX").string();
  // The string's own buffer is writable and NUL-terminated, so mkdtemp fills in the XXXXXX there.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  dir_ = tmpl;
  fs::create_directories(dir_ + "/calls");
  program_ = dir_ + "/" + name;
  // One file per call, NUL-separated: the prefix first, then every argument. Renamed into
  // place once complete, so a reader never sees half a call.
  std::ofstream(program_) << "#!/bin/sh\n"
                             "d=$(dirname \"$0\")/calls\n"
                             "f=\"$d/$(date +%s%N)-$$\"\n"
                             "{ printf '%s\\0' \"$WINEPREFIX\"; for a in \"$@\"; do "
                             "printf '%s\\0' \"$a\"; done; } > \"$f.part\" && mv \"$f.part\" "
                             "\"$f.call\"\n";
  // Without the execute bit, the PATH search would not run the script.
  chmod(program_.c_str(), 0755);
  if (const char* p = std::getenv("PATH")) old_path_ = p;
  setenv("PATH", (dir_ + ":" + old_path_).c_str(), 1);
}

RecordingProgram::~RecordingProgram() {
  setenv("PATH", old_path_.c_str(), 1);
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::vector<RecordingProgram::Call> RecordingProgram::calls() const {
  std::vector<fs::path> files;
  std::error_code ec;
  // Skips the .part files of calls still being written.
  for (const auto& e : fs::directory_iterator(dir_ + "/calls", ec))
    if (e.path().extension() == ".call") files.push_back(e.path());
  // File names begin with the time in nanoseconds, so sorting by name puts the calls in time
  // order.
  std::sort(files.begin(), files.end());
  std::vector<Call> out;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    size_t start = 0;
    // Every field ends in a NUL: "/p", NUL, "-a", NUL gives "/p" and "-a". An empty argument
    // survives as an empty field.
    for (size_t nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1)
      fields.push_back(bytes.substr(start, nul - start));
    Call c;
    if (!fields.empty()) {
      c.wineprefix = fields.front();
      c.args.assign(fields.begin() + 1, fields.end());
    }
    out.push_back(std::move(c));
  }
  return out;
}

bool RecordingProgram::wait_for_calls(size_t n, int timeout_ms) const {
  return QTest::qWaitFor([&] { return calls().size() >= n; }, timeout_ms);
}
