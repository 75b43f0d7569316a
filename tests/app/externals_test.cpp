/*
 * Exercises the replacements for Windows API calls that the program uses: paths, volume data,
 * input method, sleep and help. The path tests look at both the returned length and the text left
 * in the caller's buffer. The input method tests install their own switch first, since it is
 * shared by the whole process, and then run the same toggle sequence against an in-process switch
 * and a fake Fcitx5 on a private session bus.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/hb_externals.h"
#include "runtime/core/fcitx5_controller.h"
#include "runtime/core/file_ops.h"
#include "runtime/core/in_process_input_method.h"
#include "runtime/core/input_method_switch.h"
#include "runtime/core/pauses.h"
#include "runtime/core/session_input_method.h"
#include "runtime/ui/help.h"
#include "support/private_session_bus.h"

namespace {

TEST(Externals, ModuleFileNameIsCutToTheBuffer) {
  const std::string full = rt::module_file_name();
  std::string buf(256, ' ');
  // A size of 128 leaves 127 characters, as one place is kept for the terminating null; a shorter
  // path comes back whole. Below, size 5 gives 4 characters in the same way.
  EXPECT_EQ(getmodulefilename(0, buf, 128), std::min<unsigned long>(full.size(), 127));
  EXPECT_EQ(buf, full.substr(0, 127));
  buf = "unchanged";
  EXPECT_EQ(getmodulefilename(0, buf, 5), 4u);
  EXPECT_EQ(buf, full.substr(0, 4));
}

TEST(Externals, WindowsFolderIsThatOfTheWinePrefix) {
  const char* old = std::getenv("WINEPREFIX");
  // Copied before setenv(), which may invalidate the pointer from getenv(). Afterwards the pointer
  // serves only to tell whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("WINEPREFIX", "/opt/wine-home", 1);
  std::string dir(120, ' ');
  EXPECT_EQ(getwindowsdirectorya(dir, 120), std::string("/opt/wine-home/drive_c/windows").size());
  EXPECT_EQ(dir, "/opt/wine-home/drive_c/windows");
  std::string sys(120, ' ');
  getsystemdirectorya(sys, 120);
  EXPECT_EQ(sys, "/opt/wine-home/drive_c/windows/system32");
  std::string small = "keep";
  EXPECT_GT(getwindowsdirectorya(small, 5), 5);  // too small: the size needed, nothing written
  EXPECT_EQ(small, "keep");
  unsetenv("WINEPREFIX");
  // Without the variable the prefix falls back to .wine in the home folder.
  getwindowsdirectorya(dir, 200);
  EXPECT_EQ(dir, std::string(std::getenv("HOME")) + "/.wine/drive_c/windows");
  if (old) setenv("WINEPREFIX", saved.c_str(), 1);
}

TEST(Externals, CurrentFolderAndVolume) {
  std::string cur(260, ' ');
  const std::string expected = std::filesystem::current_path().string();
  EXPECT_EQ(getcurrentdirectorya(260, cur), expected.size());
  EXPECT_EQ(cur, expected);
  std::string root = "/", name(32, ' '), fsname(32, ' ');
  unsigned long serial = 0, maxlen = 0, flags = 1;
  EXPECT_TRUE(getvolumeinformationa(root, name, 32, serial, maxlen, flags, fsname, 32));
  EXPECT_GT(maxlen, 0u);
  EXPECT_FALSE(fsname.empty());
  std::string missing = "/no/such/volume";
  // A path that does not exist must give false, not the data of some other volume.
  EXPECT_FALSE(getvolumeinformationa(missing, name, 32, serial, maxlen, flags, fsname, 32));
}

// The window's sequence: read the layout, ask whether it is an input method, toggle.
TEST(Externals, InputMethodHotKeyTogglesTheSwitchThatTheLayoutReports) {
  rt::set_input_method_switch(std::make_unique<rt::InProcessInputMethod>());
  EXPECT_FALSE(immisime(getkeyboardlayout(0)));
  EXPECT_TRUE(immsimulatehotkey(1, 0x70));
  EXPECT_TRUE(rt::input_method_switch().is_active());
  EXPECT_TRUE(immisime(getkeyboardlayout(0)));
  // A refused key must also leave the state alone, so the layout is asked again afterwards.
  EXPECT_FALSE(immsimulatehotkey(1, 0x10));  // not the toggle
  EXPECT_TRUE(immisime(getkeyboardlayout(0)));
  EXPECT_TRUE(immsimulatehotkey(1, 0x70));
  EXPECT_FALSE(immisime(getkeyboardlayout(0)));
  EXPECT_FALSE(rt::input_method_switch().is_active());
}

TEST(Externals, InputMethodHotKeyReachesFcitx5OnTheSessionBus) {
  testing_support::PrivateSessionBus bus;
  // Asserted, because without the bus and the fake service the checks below would say nothing
  // about the switch.
  ASSERT_TRUE(bus.started());
  testing_support::FakeFcitx5 fcitx5(bus, 1);
  ASSERT_TRUE(fcitx5.ready());
  rt::set_input_method_switch(std::make_unique<rt::SessionInputMethod>(bus.connection()));
  // A second controller on the same bus reads the state from the service itself, so the test does
  // not rely on what the switch says about its own work. State 2 goes with an active input method,
  // 1 with an inactive one.
  rt::Fcitx5Controller observer(bus.connection());

  EXPECT_FALSE(immisime(getkeyboardlayout(0)));
  EXPECT_TRUE(immsimulatehotkey(1, 0x70));
  EXPECT_EQ(observer.state(), 2);
  EXPECT_TRUE(immisime(getkeyboardlayout(0)));
  EXPECT_TRUE(immsimulatehotkey(1, 0x70));
  EXPECT_EQ(observer.state(), 1);
  EXPECT_FALSE(immisime(getkeyboardlayout(0)));
}

TEST(Externals, SleepAndHelpGoToTheRuntime) {
  sleep_(30);
  // The comparison is with the whole list, so an extra or missing pause would fail as well.
  EXPECT_EQ(rt::Pauses::recorded(), std::vector<long>{30});
  // The list of calls is shared, and the size check below needs it to start empty.
  rt::clear_help_calls();
  htmlhelpa(7, "/w/qovi.chm>main", 0, "login.html");
  ASSERT_EQ(rt::help_calls().size(), 1u);
  // The part after the file name, ">main", is handed on unchanged and not split off.
  EXPECT_EQ(rt::help_calls()[0].file, "/w/qovi.chm>main");
  EXPECT_EQ(rt::help_calls()[0].topic, "login.html");
}

}  // namespace
