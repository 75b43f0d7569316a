/*
 * Manages the folder, the screen size and the open windows of the frame tests. Windows are shut
 * down after each test and also before make_folder swaps the folder, so that none outlives the
 * folder it was opened with.
 */
#include "frame_fixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/globals.h"
#include "frame/w_main.h"
#include "runtime/core/transaction.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/test_runtime.h"

namespace fs = std::filesystem;

void FrameTest::SetUp() {
  rt::set_screen_size_override(800, 600);
}

void FrameTest::TearDown() {
  shut_down();
}

void FrameTest::make_folder(std::vector<ProgramFolder::Setting> overrides) {
  shut_down();
  // Destroys the old folder before the new one is built; the assignment alone would do it
  // afterwards.
  folder_.reset();
  folder_ = std::make_unique<ProgramFolder>(std::move(overrides));
  for (const char* bmp : {"800600.bmp", "10240768.bmp", "login.bmp", "exit.bmp"})
    fs::copy_file(ProgramFolder::templates_dir() + "/" + bmp, folder_->file(bmp));
}

w_main* FrameTest::open_frame() {
  return qobject_cast<w_main*>(rt::open_window("w_main"));
}

void FrameTest::exec(const std::string& sql, const rt::Params& params) {
  if (!sqlca->is_connected()) {
    ASSERT_EQ(sqlca->connect(), 0) << sqlca->SQLErrText;
  }
  sqlca->execute(sql, params);
  ASSERT_NE(sqlca->SQLCode, -1) << sql << ": " << sqlca->SQLErrText;
  ASSERT_EQ(sqlca->commit(), 0) << sqlca->SQLErrText;
}

void FrameTest::shut_down() {
  // Closing a window can open another, so the list is read anew, at most five times.
  for (int round = 0; round < 5 && !rt::open_windows().empty(); ++round) {
    // A QPointer turns null if closing one window deletes another.
    std::vector<QPointer<rt::Window>> open;
    for (rt::Window* w : rt::open_windows()) open.emplace_back(w);
    for (auto it = open.rbegin(); it != open.rend(); ++it) testing_support::force_close(*it);
  }
  // Carries out the postponed deletions without an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

testing_support::ScriptedDialogs& FrameTest::dialogs() {
  return testing_support::dialogs();
}

std::string FrameTest::read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
