#include <gtest/gtest.h>

#include <QString>

#include "outside/m_main.h"
#include "runtime/ui/help.h"
#include "runtime/ui/help_archive.h"
#include "support/program_folder.h"
#include "support/test_runtime.h"

namespace {

// Every help entry of the menu names a topic that the built help file holds, in the help file
// of the program folder.
TEST(MenuHelp, EveryHelpEntryOpensATopicOfTheHelpFile) {
  ProgramFolder folder({}, false);
  std::unique_ptr<rt::HelpArchive> help = rt::HelpArchive::load(QOVI_HELP_FILE);
  ASSERT_NE(help, nullptr);
  m_main* menu = create_main_menu();
  int help_entries = 0;
  for (const auto& item : menu->find("m_help")->items()) {
    if (item->is_separator()) continue;
    rt::clear_help_calls();
    if (item->name() == "m_topic" || item->name() == "m_email" || item->name() == "m_about")
      continue;  // windows, not help topics
    item->click();
    ASSERT_EQ(rt::help_calls().size(), 1u) << item->name();
    const rt::HelpCall& call = rt::help_calls()[0];
    EXPECT_EQ(call.file, folder.path() + "/qovi.chm>main") << item->name();
    EXPECT_EQ(call.command, 0) << item->name();
    EXPECT_TRUE(help->contains(QString::fromStdString("/" + call.topic)))
        << item->name() << " → " << call.topic;
    ++help_entries;
  }
  EXPECT_EQ(help_entries, 2);
  destroy_main_menu();
}

}  // namespace
