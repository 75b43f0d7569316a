#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/sql_value.h"
#include "support/program_folder.h"
#include "support/scripted_dialogs.h"

class w_main;

// A fresh program folder with the four bitmaps and an 800 x 600 screen; every window still
// open (the exit window that closing the frame opens included) is closed afterwards.
class FrameTest : public testing::Test {
 public:
  // Closes every open window until none is left.
  static void shut_down();

 protected:
  void SetUp() override;
  void TearDown() override;

  void make_folder(std::vector<ProgramFolder::Setting> overrides = {});
  // Opens the frame as hb.open does; nullptr when its open event halted the program.
  w_main* open_frame();
  // A statement through sqlca, committed.
  void exec(const std::string& sql, const rt::Params& params = {});
  static testing_support::ScriptedDialogs& dialogs();
  static std::string read_file(const std::string& path);

  std::unique_ptr<ProgramFolder> folder_;
};
