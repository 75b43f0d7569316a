/*
 * Provides Windows-style calls on Linux by passing them to the runtime or to system calls. Results
 * go back through reference strings that follow Windows buffer rules, where a size counts the
 * terminator. Two conventions exist side by side: fill() cuts text that is too long, while the
 * folder functions leave the string alone and return the size needed.
 */
#include "app/hb_externals.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/core/file_ops.h"
#include "runtime/core/input_method_switch.h"
#include "runtime/core/pauses.h"
#include "runtime/core/registry.h"
#include "runtime/core/x11_windows.h"
#include "runtime/ui/help.h"

namespace {

constexpr unsigned long kImeToggleHotKey = 0x70;
constexpr unsigned long kPlainLayout = 0x08040804UL;
constexpr unsigned long kImeLayout = 0xE00E0804UL;

// Puts text into a Windows-style buffer of size characters: at most size - 1 of them.
unsigned long fill(std::string& out, const std::string& text, unsigned long size) {
  // Size 0 has no room even for a terminator, so out stays unchanged. With size 5, "abcdef"
  // becomes "abcd" and 4 is returned.
  if (size == 0) return 0;
  out = text.substr(0, size - 1);
  return out.size();
}

// GetWindowsDirectoryA: the length copied, or the size needed when the buffer is too small.
unsigned short windows_dir_result(std::string& dir, const std::string& path,
                                  unsigned short buflen) {
  // For /home/a/.wine/drive_c/windows, 29 characters, buflen 29 returns 30 and copies nothing,
  // while buflen 30 copies it and returns 29. A result not below buflen therefore means that dir
  // was not written.
  if (path.size() + 1 > buflen) return static_cast<unsigned short>(path.size() + 1);
  dir = path;
  return static_cast<unsigned short>(path.size());
}

}  // namespace

unsigned short getwindowsdirectorya(std::string& dir, unsigned short buflen) {
  return windows_dir_result(dir, rt::wine_prefix() + "/drive_c/windows", buflen);
}

unsigned short getsystemdirectorya(std::string& dir, unsigned short buflen) {
  return windows_dir_result(dir, rt::wine_prefix() + "/drive_c/windows/system32", buflen);
}

unsigned long getcurrentdirectorya(unsigned long bufferlen, std::string& currentdir) {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  // 0 marks a failed look-up and leaves currentdir untouched.
  if (ec) return 0;
  if (cwd.size() + 1 > bufferlen) return cwd.size() + 1;
  currentdir = cwd;
  return cwd.size();
}

unsigned long getmodulefilename(unsigned long /*hmodule*/, std::string& lpfilename,
                                unsigned long nsize) {
  return fill(lpfilename, rt::module_file_name(), nsize);
}

bool immsimulatehotkey(unsigned long /*hwnd*/, unsigned long dwhotkeyid) {
  if (dwhotkeyid != kImeToggleHotKey) return false;
  rt::InputMethodSwitch& im = rt::input_method_switch();
  // Asks for the opposite of the present state; the result is what the switch reports for the
  // change.
  return im.set_active(!im.is_active());
}

unsigned long getkeyboardlayout(unsigned long /*dwlayout*/) {
  // Reads the live state on each call, so a toggle by immsimulatehotkey shows up in the next
  // handle.
  return rt::input_method_switch().is_active() ? kImeLayout : kPlainLayout;
}

bool immisime(unsigned long hklkeyboardlayout) {
  // Only the top four bits count: 0xE00E0804 masks to 0xE0000000 and gives true, 0x08040804 masks
  // to 0 and gives false.
  return (hklkeyboardlayout & 0xF0000000UL) == 0xE0000000UL;
}

unsigned long findwindowa(unsigned long /*winhandle*/, const std::string& wintitle) {
  return rt::find_top_level_window(wintitle);
}

unsigned long bringwindowtotop(unsigned long hwnd) {
  return rt::bring_window_to_top(hwnd) ? 1 : 0;
}

unsigned long showwindow(unsigned long winhandle, short wincommand) {
  return rt::show_window(winhandle, wincommand) ? 1 : 0;
}

long sleep_(long ms) {
  rt::Pauses::sleep_ms(ms);
  return 0;
}

bool getvolumeinformationa(std::string& ls_rootpath, std::string& ls_volumnename,
                           unsigned long lul_volumenamesize, unsigned long& lul_volumeserialnumber,
                           unsigned long& lul_maximumcomponentlength,
                           unsigned long& lul_filesystemflags, std::string& ls_filesystemnamebuffer,
                           unsigned long lul_filesystemnamesize) {
  std::string root = ls_rootpath;
  while (!root.empty() && root.back() == ' ') root.pop_back();
  // An empty or all-blank path means the root folder.
  if (root.empty()) root.push_back('/');
  struct statvfs st {};
  // Leaves before any output argument has been changed.
  if (::statvfs(root.c_str(), &st) != 0) return false;
  fill(ls_volumnename, "", lul_volumenamesize);
  // Keeps the low 32 bits, the width of a Windows volume serial number.
  lul_volumeserialnumber = static_cast<unsigned long>(st.f_fsid & 0xffffffffUL);
  lul_maximumcomponentlength = st.f_namemax;
  lul_filesystemflags = 0;
  // The file system type of the longest mount point that holds root.
  std::string fs_type;
  std::ifstream mounts("/proc/mounts");
  std::string line;
  size_t best = 0;
  std::error_code ec;
  // Mount points are listed as real paths, so symbolic links in root are resolved before
  // comparing.
  std::string canon = std::filesystem::weakly_canonical(root, ec).string();
  while (std::getline(mounts, line)) {
    std::istringstream ls(line);
    std::string dev, mp, type;
    ls >> dev >> mp >> type;
    // For /home/a both "/" (length 1) and "/home" (length 5) match, and the longer wins. With
    // equal lengths the later line wins, because a later mount on the same point covers the
    // earlier one.
    if (canon.rfind(mp, 0) == 0 && mp.size() >= best) {
      best = mp.size();
      fs_type = type;
    }
  }
  // Without a match fs_type is still empty, so the caller gets an empty name and the call
  // succeeds.
  fill(ls_filesystemnamebuffer, fs_type, lul_filesystemnamesize);
  return true;
}

long htmlhelpa(long hwnd, const std::string& lphelpfile, long wcommand, const std::string& dwdata) {
  return rt::html_help(static_cast<unsigned long>(hwnd), lphelpfile, wcommand, dwdata);
}
