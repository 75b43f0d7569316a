/*
 * Checks the window that looks for programs started with Windows, using a fake Wine prefix for its
 * input. Two tables of win.ini and system.ini contents are crossed with each other, and each pair
 * is written to a fresh prefix before the window opens. The other tests write a registry file and
 * read the three start-up lists. The prefix must be filled first, because the verdicts and lists
 * are already expected when the step runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hbforms.h"
#include "runtime/core/text.h"
#include "runtime/ui/layout_units.h"
#include "runtime/ui/window_registry.h"
#include "support/fake_wine_prefix.h"
#include "support/modal_driver.h"
#include "support/screenshot.h"
#include "support/window_steps.h"
#include "tools/w_scanvirus.h"

namespace {

const QColor kRed(255, 0, 0);

struct WinIni {
  const char* label;
  std::optional<std::string> file;  // the bytes of win.ini; nullopt: no file
  const char* verdict;
};

// One non-empty value is enough for an alarm, and the text then names both keys, the empty one
// with nothing behind its equals sign. A missing file, section or key counts as empty. Section and
// key names match in any letter case, and GB18030 bytes must come out as UTF-8.
const WinIni kWinIni[] = {
    {"no_file", std::nullopt, "正常"},
    {"both_empty", "[windows]\nload=\nrun=\n", "正常"},
    {"keys_absent", "[windows]\nDevice=HP\n", "正常"},
    {"run_only", "[windows]\nload=\nrun=C:\\WINDOWS\\evil.exe\n",
     "警报!load= run=C:\\WINDOWS\\evil.exe"},
    {"load_only", "[windows]\nload=C:\\a.exe\nrun=\n", "警报!load=C:\\a.exe run="},
    {"both", "[Windows]\nLOAD=a.exe\nRun=b.exe\n", "警报!load=a.exe run=b.exe"},
    {"other_section", "[boot]\nload=a.exe\n", "正常"},
    {"gb18030", rt::utf8_to_gb18030("; 中文注释\r\n[windows]\r\nload=C:\\木马\\启动.exe\r\n"),
     "警报!load=C:\\木马\\启动.exe run="},
    {"markup", "[windows]\nrun=<b>C:\\evil.exe</b><img src=x>\n",
     "警报!load= run=<b>C:\\evil.exe</b><img src=x>"},
};

struct SystemIni {
  const char* label;
  std::optional<std::string> file;
  const char* verdict;
};

// Letter case counts for the shell value: Explorer.exe is normal, explorer.exe is an alarm. The
// whole value is compared, so a second program behind it also alarms, while an empty or absent
// shell is normal.
const SystemIni kSystemIni[] = {
    {"no_file", std::nullopt, "正常"},
    {"explorer", "[boot]\nshell=Explorer.exe\n", "正常"},
    {"lower_case", "[boot]\nshell=explorer.exe\n", "警报!explorer.exe"},
    {"upper_case", "[boot]\nshell=EXPLORER.EXE\n", "警报!EXPLORER.EXE"},
    {"empty", "[boot]\nshell=\n", "正常"},
    {"absent", "[boot]\nsystem.drv=system.drv\n", "正常"},
    {"explorer_and_more", "[boot]\nshell=Explorer.exe trojan.exe\n",
     "警报!Explorer.exe trojan.exe"},
    {"markup", "[boot]\nshell=<i>Explorer.exe</i>\n", "警报!<i>Explorer.exe</i>"},
};

// What the label paints is its text as written: a value read from a file is never markup.
bool shown_as_written(const QLabel* l) {
  // With AutoText Qt decides from the text itself whether to render it as rich text, and a tag in
  // the file could then vanish from view. Either setting that keeps the text plain is accepted.
  return l->textFormat() == Qt::PlainText ||
         (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
}

std::vector<std::string> items(const rt::ListBox* lb) {
  std::vector<std::string> out;
  for (int i = 1; i <= lb->total_items(); ++i) out.push_back(lb->text(i));
  return out;
}

class ScanVirusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hbforms::load();
    rt::set_screen_size_override(800, 600);
  }

  // Opens the check and runs step inside it; the step leaves it open, Esc closes it after.
  static void run(const std::function<void(w_scanvirus&)>& step) {
    run_window<w_scanvirus>("w_scanvirus", [&](w_scanvirus& w) {
      step(w);
      w.widget()->activateWindow();
      // Escape is sent only once the window is active, since a key that missed the cancel button
      // would leave the modal open.
      ASSERT_TRUE(QTest::qWaitForWindowActive(w.widget()));
      QTest::keyClick(w.widget(), Qt::Key_Escape);  // cb_1 is the cancel button
    });
  }
};

}  // namespace

TEST_F(ScanVirusTest, JudgesEveryWinIniAndShellCombination) {
  for (const WinIni& win : kWinIni) {
    for (const SystemIni& sys : kSystemIni) {
      SCOPED_TRACE(std::string(win.label) + " / " + sys.label);
      // New in each round, so nullopt really means no file and nothing from the round before is
      // left. Nine times eight cases open 72 windows.
      FakeWinePrefix prefix;
      if (win.file) prefix.write_file("drive_c/windows/win.ini", *win.file);
      if (sys.file) prefix.write_file("drive_c/windows/system.ini", *sys.file);
      run([&](w_scanvirus& w) {
        EXPECT_EQ(w.st_11->text(), win.verdict);
        EXPECT_EQ(w.st_11->palette().color(QPalette::WindowText) == kRed,
                  std::string(win.verdict) != "正常");
        EXPECT_EQ(w.st_12->text(), sys.verdict);
        EXPECT_EQ(w.st_12->palette().color(QPalette::WindowText) == kRed,
                  std::string(sys.verdict) != "正常");
        EXPECT_TRUE(shown_as_written(w.st_11));
        EXPECT_TRUE(shown_as_written(w.st_12));
        if (std::string(win.label) == "both" && std::string(sys.label) == "lower_case")
          save_screenshot(w.widget(), "w_scanvirus_alarms");
      });
    }
  }
}

TEST_F(ScanVirusTest, ListsTheStartUpValueNamesNumberedInFileOrder) {
  FakeWinePrefix prefix;
  // Only names of values directly under a key are listed: neither the #time line, nor the data,
  // nor the value in the Sub subkey may appear. Backslashes are doubled twice, once for C++ and
  // once for the registry file.
  prefix.write_system_reg(
      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run] 1600000000\n"
      "#time=1d6a2b3c4d5e6f7\n"
      "\"zeta\"=\"C:\\\\z.exe\"\n"
      "\"Alpha\"=\"C:\\\\a.exe\"\n"
      "\"杀毒\"=dword:00000001\n"
      "\n"
      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run\\\\Sub] 1600000000\n"
      "\"hidden\"=\"x.exe\"\n"
      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunOnce] 1600000000\n"
      "\"setup\"=\"C:\\\\setup.exe /once\"\n");
  run([&](w_scanvirus& w) {
    EXPECT_EQ(w.title(), "检查病毒/木马");
    EXPECT_FALSE(w.widget()->windowIcon().isNull());
    EXPECT_EQ(w.cb_1->text(), "确定");
    EXPECT_EQ(items(w.lb_1), (std::vector<std::string>{"1 zeta", "2 Alpha", "3 杀毒"}));
    EXPECT_EQ(items(w.lb_2), (std::vector<std::string>{"1 setup"}));
    EXPECT_TRUE(items(w.lb_3).empty());  // no RunOnceEx key: an empty list, no message
    EXPECT_EQ(w.st_11->text(), "正常");
    save_screenshot(w.widget(), "w_scanvirus");
  });
}

TEST_F(ScanVirusTest, MissingPrefixShowsNormalVerdictsAndEmptyListsAndOkCloses) {
  FakeWinePrefix prefix;
  // The ini files are absent and the registry text cannot be parsed, and the window must still
  // open with empty lists.
  prefix.write_system_reg("this is not a registry\n\x01\x02\n[unterminated\n");
  ModalDriver driver;
  // Does not go through run(), because here OK and not Escape must close the window.
  driver.then_window("w_scanvirus", [&](QWidget* modal) {
    auto& w = static_cast<w_scanvirus&>(*rt::Window::of(modal));
    EXPECT_EQ(w.st_11->text(), "正常");
    EXPECT_EQ(w.st_12->text(), "正常");
    EXPECT_EQ(w.lb_1->total_items() + w.lb_2->total_items() + w.lb_3->total_items(), 0);
    QTest::mouseClick(w.cb_1, Qt::LeftButton);
  });
  rt::open_window("w_scanvirus");
  EXPECT_EQ(driver.remaining(), 0);
  EXPECT_EQ(rt::find_open_window("w_scanvirus"), nullptr);
}
