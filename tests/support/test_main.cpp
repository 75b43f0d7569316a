// main() of every test executable: a Qt application on the offscreen platform, a font that
// has Chinese glyphs, and a check after each test that it left no window open.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <clocale>
#include <cstdlib>
#include <string>

#include "runtime/ui/window_registry.h"
#include "test_runtime.h"

namespace {

class WindowLeakCheck : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { testing_support::reset_runtime(); }

  void OnTestEnd(const testing::TestInfo& info) override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int left = testing_support::close_all_windows();
    if (left > 0)
      ADD_FAILURE() << info.test_suite_name() << "." << info.name() << " left " << left
                    << " window(s) open";
    testing_support::reset_runtime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QOVI_TEST", "1", 0);
  // Qt warns on every start without one (ctest lists the cases by starting each binary).
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    const std::string dir = "/tmp/qovi-test-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (QFontDatabase::families().contains("WenQuanYi Micro Hei"))
    QApplication::setFont(QFont("WenQuanYi Micro Hei", 9));
  testing::InitGoogleTest(&argc, argv);
  // Appended after the printer, so its OnTestEnd runs first and a leak fails this test.
  testing::UnitTest::GetInstance()->listeners().Append(new WindowLeakCheck);
  testing_support::reset_runtime();
  return RUN_ALL_TESTS();
}
