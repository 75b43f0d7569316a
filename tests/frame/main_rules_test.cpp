/*
 * Plain tables of input and result pin down the rules for the background picture, the program
 * folder and the default backup path, with no window or database needed.
 */
#include <gtest/gtest.h>

#include "frame/program_folder_rule.h"
#include "frame/w_main.h"

namespace {

TEST(MainBackground, PictureFollowsScreenSize) {
  // Both limits count and are inclusive: 1024 x 768 gets the large picture, while 1023 x 768 and
  // 1024 x 767 each miss one limit by a pixel and get the small one.
  struct Case {
    int width, height;
    const char* picture;
  } cases[] = {
      {1024, 768, "10240768.bmp"}, {1280, 1024, "10240768.bmp"}, {1920, 1080, "10240768.bmp"},
      {800, 600, "800600.bmp"},    {1024, 600, "800600.bmp"},    {1280, 720, "800600.bmp"},
      {1023, 768, "800600.bmp"},   {1024, 767, "800600.bmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(w_main::background_picture(c.width, c.height), c.picture)
        << c.width << "x" << c.height;
}

TEST(ProgramFolderRule, TakesOutTheProgramNameWithoutRegardToCase) {
  // The separator before the name goes too, so a program in the root of drive C leaves "C:".
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {R"(D:\HOME\QOVI.EXE)", R"(D:\HOME)"},
      {R"(d:\home\qovi.exe)", R"(d:\home)"},
      {R"(C:\QOVI.EXE)", "C:"},
      {R"(E:\Geld\Qovi.Exe)", R"(E:\Geld)"},
  };
  for (const Case& c : cases) {
    auto folder = strip_program_name(c.path, '\\');
    ASSERT_TRUE(folder.has_value()) << c.path;
    EXPECT_EQ(*folder, c.folder) << c.path;
  }
  // The name must match whole and follow a separator, so a longer name or a bare one gives no
  // value.
  EXPECT_FALSE(strip_program_name(R"(D:\HOME\QOVIX.EXE)", '\\').has_value());
  EXPECT_FALSE(strip_program_name("QOVI.EXE", '\\').has_value());
}

TEST(ProgramFolderRule, LinuxExecutableUsesTheCurrentFolder) {
  EXPECT_EQ(program_folder("/usr/bin/qovi", "/home/anna/.local/share/qovi"),
            "/home/anna/.local/share/qovi");
  // A path that ends in the program name yields its own folder and the second argument is ignored.
  // Directly under the root the stripped path would be empty, so "/" is returned.
  EXPECT_EQ(program_folder("/opt/Qovi/QOVI.EXE", "/elsewhere"), "/opt/Qovi");
  EXPECT_EQ(program_folder("/QOVI.EXE", "/elsewhere"), "/");
}

TEST(ProgramFolderRule, DefaultBackupBesideTheDatabaseOrInTheRoot) {
  EXPECT_EQ(default_backup_path("/home/anna/qovi"), "/home/anna/qovi/qovi.bak");
  EXPECT_EQ(default_backup_path("/home/anna/qovi/"), "/qovi.bak");
  EXPECT_EQ(default_backup_path("/"), "/qovi.bak");
}

}  // namespace
