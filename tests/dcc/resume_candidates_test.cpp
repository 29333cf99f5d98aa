/*
 * Checks how a partial download is picked for resuming. FindResumeCandidates lists the partial
 * files of one name in a folder, with their sizes, and ChooseResumeCandidate picks one of them for
 * the size a peer offers. The fixture writes files of known size into a temporary folder, and
 * Choose chains both calls for "a.txt". The last test drives TResumeWait, the countdown after
 * which an unanswered resume request turns into a normal receive.
 */
#include "dcc/resume_candidates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "settings/preferences.h"
#include "support/links.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {
namespace fs = std::filesystem;
using ::testing::UnorderedElementsAre;

class ResumeCandidatesTest : public ::testing::Test {
 protected:
  // The file holds exactly size bytes, so its listed size is size.
  void Write(const std::string& name, size_t size) { std::ofstream(dir_.Path() / name) << std::string(size, 'x'); }

  std::optional<TResumeCandidate> Choose(int64_t offered_size) {
    return ChooseResumeCandidate(FindResumeCandidates(dir_.Path(), "a.txt"), offered_size);
  }

  test::TTempDir dir_;
};

TEST_F(ResumeCandidatesTest, TheLargestPartialFileBelowTheOfferedSizeWins) {
  Write("_incomplete_a.txt", 500);
  Write("_incomplete_a_00.txt", 900);
  // "_incomplete_b.txt" and the finished "a.txt" both fit under 1000 and would beat 900 if they
  // were listed, so the first check also shows that only partial files of "a.txt" count.
  Write("_incomplete_b.txt", 950);
  Write("a.txt", 990);
  EXPECT_EQ(Choose(1000), (TResumeCandidate{"_incomplete_a_00.txt", 900}));
  EXPECT_EQ(Choose(901), (TResumeCandidate{"_incomplete_a_00.txt", 900}));
  // A candidate must be strictly smaller than the offer: at 900 the 900-byte file drops out,
  // leaving 500, and at 500 none is left.
  EXPECT_EQ(Choose(900), (TResumeCandidate{"_incomplete_a.txt", 500}));
  EXPECT_EQ(Choose(500), std::nullopt);
}

TEST_F(ResumeCandidatesTest, FullEmptyLinkedAndMissingFilesAreNoCandidates) {
  Write("_incomplete_a.txt", 1000);
  Write("_incomplete_a_01.txt", 0);
  Write("elsewhere", 700);
  // Where the system makes no links, the other files are checked alone.
  test::MakeLink(dir_.Path() / "elsewhere", dir_.Path() / "_incomplete_a_02.txt");
  // A folder that carries a partial file's name is not listed either.
  fs::create_directory(dir_.Path() / "_incomplete_a_03.txt");
  EXPECT_THAT(FindResumeCandidates(dir_.Path(), "a.txt"),
              UnorderedElementsAre(TResumeCandidate{"_incomplete_a.txt", 1000},
                                   TResumeCandidate{"_incomplete_a_01.txt", 0}));
  // The 1000-byte file is not below the offer, and the empty file is listed but not taken, so
  // nothing is chosen.
  EXPECT_EQ(Choose(1000), std::nullopt);
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(FindResumeCandidates(dir_.Path() / "missing", "a.txt").empty());
}

TEST(ResumeCandidates, EqualSizesGoToTheFirstName) {
  std::vector<TResumeCandidate> candidates = {{"_incomplete_a_01.txt", 10}, {"_incomplete_a_00.txt", 10}};
  // With equal sizes the list order does not matter: "_00" wins although "_01" comes first.
  EXPECT_EQ(ChooseResumeCandidate(candidates, 20)->disk_name, "_incomplete_a_00.txt");
}

TEST(ResumeWait, AnUnansweredRequestGivesWayToANormalReceive) {
  TPreferences prefs;
  prefs.ReceiveOnResumeFailTime = 10;
  TResumeWait wait;
  EXPECT_EQ(wait.SecondsLeft(prefs), 10);
  // Each Tick counts one second: after nine ticks one second is left, and the tenth tick ends the
  // wait.
  for (int tick = 1; tick < 10; ++tick) ASSERT_FALSE(wait.Tick(prefs)) << tick;
  EXPECT_EQ(wait.SecondsLeft(prefs), 1);
  EXPECT_TRUE(wait.Tick(prefs));

  // Without the switch the wait has no end; a time of 0 ends it at once.
  prefs.ReceiveOnResumeFail = false;
  TResumeWait endless;
  for (int tick = 0; tick < 100; ++tick) ASSERT_FALSE(endless.Tick(prefs));
  EXPECT_EQ(endless.SecondsLeft(prefs), std::nullopt);
  prefs.ReceiveOnResumeFail = true;
  prefs.ReceiveOnResumeFailTime = 0;
  EXPECT_TRUE(TResumeWait().Tick(prefs));
}

}  // namespace
}  // namespace zeph
