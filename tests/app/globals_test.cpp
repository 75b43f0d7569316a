/*
 * Checks three tables that the rest of the program relies on: the global variables' initial
 * values, the settings' defaults and the message texts. The settings are checked both without a
 * file, where the built-in default must come back, and against the template, which must agree with
 * those defaults.
 */
#include "common/globals.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/ini_keys.h"
#include "common/message_codes.h"
#include "runtime/core/profile.h"
#include "support/program_folder.h"

namespace {

TEST(Globals, ResetGivesTheInitialValues) {
  // Each value differs from the initial one, so a variable that reset_globals() forgot would show.
  gi_qx = 2;
  gs_username = "x";
  gs_appname = "changed";
  gs_workdir = "/w";
  gs_picturedirname = "pics";
  gi_menuwz = 0;
  reset_globals();
  EXPECT_EQ(gi_qx, 0);
  EXPECT_EQ(gs_username, "");
  EXPECT_EQ(gs_appname, "Vanteo家庭理财 4.59 ");
  EXPECT_EQ(gs_url3, gs_url1);
  EXPECT_FALSE(gs_email.empty());
  EXPECT_EQ(gs_workdir, "");
  EXPECT_EQ(gs_picturedirname, "image");
  EXPECT_EQ(hh_display_topic, 0);
  EXPECT_EQ(gi_menuwz, 11);
}

TEST(IniKeys, ReadsGiveTheOneDefaultAndWritesGoToTheRelativeFile) {
  ProgramFolder folder({}, false);
  // With the file gone, every read has to fall back to the key's own default.
  std::filesystem::remove(folder.file("hb.ini"));
  for (const IniKey* k : all_ini_keys()) EXPECT_EQ(ini_read(*k), k->def) << k->key;
  EXPECT_EQ(ini_write(ini::checker, "30"), 1);
  // Read from the folder's file directly, so a value merely remembered by ini_write() would not
  // pass.
  EXPECT_EQ(folder.ini("tx", "checker"), "30");
  EXPECT_EQ(ini_read(ini::checker), "30");
}

TEST(IniKeys, TemplateHoldsEveryKeyAtItsDefault) {
  ProgramFolder folder({}, false);
  for (const IniKey* k : all_ini_keys()) {
    if (std::string(k->key) == "workdir") continue;  // set to the folder
    EXPECT_EQ(rt::profile_string(folder.file("hb.ini"), k->section, k->key, "<missing>"), k->def)
        << k->key;
  }
}

TEST(MessageCodes, EveryCodeHasAText) {
  const std::vector<std::string> expected = {"E00100", "E00122", "E00124", "E00125", "E00126",
                                             "E00130", "E00131", "E00132", "E00133", "E00134",
                                             "E00135", "E00136", "E00080", "E00082", "H00010"};
  for (const std::string& code : expected) EXPECT_STRNE(message_text(code), "") << code;
  // The sizes must match as well, so a code added to the program but not to this list is noticed.
  EXPECT_EQ(all_message_codes().size(), expected.size());
  // An unknown code gives an empty string, not a null pointer.
  EXPECT_STREQ(message_text("E99999"), "");
}

}  // namespace
