#include "engine/received_event.h"

#include "engine/recent_lines.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

TEST(ReceivedEventTest, ReadsTheServerTime) {
  const std::pair<const char*, std::time_t> cases[] = {
      {"2023-11-14T22:13:20.000Z", 1700000000}, {"2023-11-14T22:13:20Z", 1700000000},
      {"2023-11-14T22:13:20.123456Z", 1700000000}, {"2023-11-14T22:13:20", 1700000000},
      {"2023-11-14 22:13:20Z", 0}, {"2023-13-14T22:13:20Z", 0}, {"2023-11-14T22:13:20+09:00", 0},
      {"2023-11-14T22:13", 0}, {"", 0}, {"1700000000", 0}, {"2023-11-14T22:13:20.Zx", 0},
  };
  for (const auto& [text, time] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseServerTime(text).value_or(0), time);
  }
  EXPECT_EQ(FormatServerTime(1700000000), "2023-11-14T22:13:20.000Z");
}

TEST(ReceivedEventTest, HistoryBatchesAndOldLinesAreReplays) {
  TOpenBatches batches;
  TIrcMessage m;
  auto classify = [&](const std::string& line) {
    m.Parse(line);
    if (batches.Handle(m)) return std::string("batch");
    TReceivedEvent event = ClassifyReceived(m, batches, 1700000000);
    return std::string(event.replay ? "replay" : "live") + " " + event.msgid;
  };
  EXPECT_EQ(classify(":s BATCH +outer chathistory #a"), "batch");
  EXPECT_EQ(classify("@batch=outer;msgid=x :n PRIVMSG #a :hi"), "replay x");
  // A batch nested in a history batch replays too.
  EXPECT_EQ(classify("@batch=outer :s BATCH +inner draft/multiline #a"), "batch");
  EXPECT_EQ(classify("@batch=inner :n PRIVMSG #a :hi"), "replay ");
  EXPECT_EQ(classify(":s BATCH -outer"), "batch");
  EXPECT_EQ(classify("@batch=outer :n PRIVMSG #a :hi"), "live ");
  EXPECT_EQ(classify(":s BATCH +n netjoin"), "batch");
  EXPECT_EQ(classify("@batch=n :n JOIN #a"), "live ");
  EXPECT_EQ(classify("@time=2023-11-14T22:12:20Z :n PRIVMSG #a :hi"), "live ");
  EXPECT_EQ(classify("@time=2023-11-14T22:12:19Z :n PRIVMSG #a :hi"), "replay ");

  // A labeled batch answers the request of its label, and so does every
  // batch inside it; closing it says which label is answered.
  m.Parse("@label=z7 :s BATCH +l labeled-response");
  batches.Handle(m);
  m.Parse("@batch=l :s BATCH +in x");
  batches.Handle(m);
  EXPECT_EQ(batches.LabelOf("in"), "z7");
  std::string closed;
  m.Parse(":s BATCH -l");
  EXPECT_TRUE(batches.Handle(m, &closed));
  EXPECT_EQ(closed, "z7");
  EXPECT_EQ(batches.LabelOf("l"), "");

  // A server that never closes its batches cannot grow the list without end.
  for (int i = 0; i < 1000; ++i) batches.Handle((m.Parse(":s BATCH +b" + std::to_string(i) + " x"), m));
  EXPECT_EQ(batches.TypeOf("b0"), "");
  EXPECT_EQ(batches.TypeOf("b999"), "x");
}

// A log remembers its last 1,000 lines and no more, however long the
// flood; a text held twice stays known until both have been forgotten.
TEST(RecentLinesTest, HoldsTheLastThousandLines) {
  TRecentLines recent;
  auto id = [](int i) { return RecentLineKey("m" + std::to_string(i)); };
  for (int i = 0; i < 200000; ++i) {
    bool same = i == 198999 || i == 199500;  // the first is forgotten, the second not
    recent.Note(id(i), RecentLineKey(same ? "same" : std::to_string(i)));
  }
  EXPECT_FALSE(recent.HoldsId(id(0)));
  EXPECT_FALSE(recent.HoldsId(id(200000 - TRecentLines::kCapacity - 1)));
  EXPECT_TRUE(recent.HoldsId(id(200000 - TRecentLines::kCapacity)));
  EXPECT_TRUE(recent.HoldsText(RecentLineKey("same")));
  EXPECT_FALSE(recent.HoldsText(RecentLineKey("0")));
}

}  // namespace
}  // namespace zeph
