#include "platform/qt/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zeph {
namespace {

TEST(SingleInstanceTest, InstanceNameCarriesUserAndFolderDigest) {
  // md5("/opt/zephlora/") in lower-case hexadecimal; the folder is
  // lower-cased first, so the case of a path does not make a second copy.
  std::string name = InstanceName("taro", "/OPT/Zephlora/");
  EXPECT_EQ(name.rfind("Zephlora2MainWindow taro ", 0), 0u);
  EXPECT_EQ(name.size(), std::string("Zephlora2MainWindow taro ").size() + 32);
  EXPECT_EQ(name, InstanceName("taro", "/opt/zephlora/"));
  EXPECT_NE(name, InstanceName("taro", "/opt/other/"));
}

TEST(SingleInstanceTest, SecondCopyActivatesTheFirst) {
  std::string name = InstanceName("test", "/tmp/zephlora-single-instance-test-" + std::to_string(getpid()));
  TSingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  bool activated = false;
  first.on_activate = [&] { activated = true; };

  TSingleInstance second(name);
  EXPECT_FALSE(second.Acquire());
  QElapsedTimer clock;
  clock.start();
  while (!activated && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(activated);

  TSingleInstance elsewhere(InstanceName("test", "/another/installation"));
  EXPECT_TRUE(elsewhere.Acquire());
}

// A link opened while a copy runs goes to that copy, which comes forward
// after taking it; without a running copy nothing is handed over.
TEST(SingleInstanceTest, LinksGoToTheRunningCopy) {
  std::string name = InstanceName("test", "/tmp/zephlora-link-test-" + std::to_string(getpid()));
  TSingleInstance later(name);
  EXPECT_FALSE(later.HandOverLinks({"irc://nobody/#here"}));

  TSingleInstance first(name);
  first.Listen();
  std::vector<std::string> events;
  first.on_link = [&](const std::string& url) { events.push_back(url); };
  first.on_activate = [&] { events.push_back("activate"); };
  EXPECT_TRUE(later.HandOverLinks({"irc://h/#a", "ircs://h:6697/%23b"}));
  QElapsedTimer clock;
  clock.start();
  while (events.size() < 3 && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(events, (std::vector<std::string>{"irc://h/#a", "ircs://h:6697/%23b", "activate"}));

  // Another copy started without the single-instance setting leaves the
  // listening one alone.
  TSingleInstance second(name);
  second.Listen();
  EXPECT_TRUE(later.HandOverLinks({}));
  clock.restart();
  while (events.size() < 4 && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(events.size(), 4u);
}

}  // namespace
}  // namespace zeph
