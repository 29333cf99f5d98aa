/*
 * Tests how incoming DCC offers are handled. ReactToFileOffer turns the preferences, a file offer
 * and its sender into a reaction. ReactToChatOffer weighs the chat action, the offer and how many
 * request dialogs are open. AdmitOffer checks an offer key against the receives already listed.
 * The fixture keeps keys and states in two containers of equal length and builds TListedReceive
 * views over them on each Admit call.
 */
#include "dcc/offer_reaction.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "settings/preferences.h"

namespace zeph {
namespace {

// A well-formed offer: loopback address, port inside 1 to 65535 and a positive fourth field, so
// only the preferences decide its reaction.
const TDccSend kOffer{"a.txt", 0x7F000001, 1100, 1000, 0};
const TOfferSender kStranger{};
const TOfferSender kSelf{true, -1};
// Group index 2 is the group that AutoReceiveGroup3 governs. The default sender falls under
// AutoReceiveNormal, and kSelf starts even with AutoReceiveNormal off.
const TOfferSender kGroup3{false, 2};

TEST(FileOfferReaction, TheReceiveActionAndTheSendersGroupDecide) {
  TPreferences prefs;
  prefs.AutoReceiveGroup3 = false;

  // Action 0 adds nothing, action 1 lists without starting, and action 2 starts at once unless
  // auto receive is off for the sender's group.
  prefs.DCCReceiveAction = 0;
  EXPECT_FALSE(ReactToFileOffer(prefs, kOffer, kSelf).add);

  prefs.DCCReceiveAction = 1;
  TFileOfferReaction listed = ReactToFileOffer(prefs, kOffer, kSelf);
  EXPECT_TRUE(listed.add);
  EXPECT_FALSE(listed.start_at_once);

  prefs.DCCReceiveAction = 2;
  EXPECT_TRUE(ReactToFileOffer(prefs, kOffer, kSelf).start_at_once);
  EXPECT_TRUE(ReactToFileOffer(prefs, kOffer, kStranger).start_at_once);
  TFileOfferReaction held = ReactToFileOffer(prefs, kOffer, kGroup3);
  EXPECT_TRUE(held.add);
  EXPECT_FALSE(held.start_at_once);
  // Turning AutoReceiveNormal off stops a stranger's offer from starting, but not one from kSelf.
  prefs.AutoReceiveNormal = false;
  EXPECT_FALSE(ReactToFileOffer(prefs, kOffer, kStranger).start_at_once);
  EXPECT_TRUE(ReactToFileOffer(prefs, kOffer, kSelf).start_at_once);
}

TEST(FileOfferReaction, OffersThatCannotBeTakenUpAreOnlyShown) {
  TPreferences prefs;
  prefs.DCCReceiveAction = 2;
  // Each offer breaks exactly one rule: a fourth field of 0 or -1, an address of 0 or all ones, or
  // a port of 0 or 65536. Even with action 2, each must give the default reaction, which adds
  // nothing.
  for (TDccSend offer : {TDccSend{"a", 0x7F000001, 1100, 0, 0}, TDccSend{"a", 0x7F000001, 1100, -1, 0},
                         TDccSend{"a", 0, 1100, 10, 0}, TDccSend{"a", 0xFFFFFFFF, 1100, 10, 0},
                         TDccSend{"a", 0x7F000001, 0, 10, 0}, TDccSend{"a", 0x7F000001, 65536, 10, 0}}) {
    EXPECT_EQ(ReactToFileOffer(prefs, offer, kSelf), TFileOfferReaction{}) << offer.address << ":" << offer.port;
  }
}

TEST(FileOfferReaction, TheWindowShowsItselfAsSet) {
  struct Case {
    bool view, minimize, blink, activate, auto_receive;
    // Six flags, compared as a whole. Rows 2 and 3 differ only in auto_receive, and only row 2
    // sets the fourth flag, so minimizing happens only on auto receive. Row 4 adds activate, which
    // moves the set flag from the fourth to the fifth and clears the sixth.
    TFileOfferReaction reaction;
  } cases[] = {
      {true, false, true, false, false, {true, false, true, false, false, true}},
      {true, true, true, false, true, {true, true, true, true, false, true}},
      {true, true, true, false, false, {true, false, true, false, false, true}},
      {true, true, true, true, true, {true, true, true, false, true, false}},
      {false, true, true, false, true, {true, true, false, false, false, true}},
      {false, false, false, false, false, {true, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    TPreferences prefs;
    prefs.DCCReceiveAction = c.auto_receive ? 2 : 1;
    prefs.ViewDialogOnReceive = c.view;
    prefs.MinimizeDialogOnAutoReceive = c.minimize;
    prefs.BlinkDialogOnReceive = c.blink;
    prefs.ActivateDialogOnReceive = c.activate;
    EXPECT_EQ(ReactToFileOffer(prefs, kOffer, kStranger), c.reaction)
        << c.view << c.minimize << c.blink << c.activate << c.auto_receive;
  }
}

TEST(ChatOfferReaction, TheChatActionAndTheDialogLimitDecide) {
  TDccChat offer{0x7F000001, 1196};
  TPreferences prefs;
  // With default settings, 2 open dialogs still ask and 3 reach the limit. Once the limit is off,
  // even 30 ask.
  EXPECT_EQ(ReactToChatOffer(prefs, offer, 0), TChatOfferReaction::AskUser);
  EXPECT_EQ(ReactToChatOffer(prefs, offer, 2), TChatOfferReaction::AskUser);
  EXPECT_EQ(ReactToChatOffer(prefs, offer, 3), TChatOfferReaction::None);
  prefs.EnableMaxDCCChatRequestDialog = false;
  EXPECT_EQ(ReactToChatOffer(prefs, offer, 30), TChatOfferReaction::AskUser);
  prefs.DCCChatAction = 2;
  EXPECT_EQ(ReactToChatOffer(prefs, offer, 30), TChatOfferReaction::Connect);
  // A zero address or zero port is refused even when the action is to connect.
  EXPECT_EQ(ReactToChatOffer(prefs, TDccChat{0, 1196}, 0), TChatOfferReaction::None);
  EXPECT_EQ(ReactToChatOffer(prefs, TDccChat{0x7F000001, 0}, 0), TChatOfferReaction::None);
  prefs.DCCChatAction = 0;
  EXPECT_EQ(ReactToChatOffer(prefs, offer, 0), TChatOfferReaction::None);
}

class OfferAdmissionTest : public ::testing::Test {
 protected:
  void Clear() {
    keys_.clear();
    states_.clear();
  }
  // Appends copies entries, keeping keys_ and states_ aligned by index.
  void List(const TOfferKey& key, TTransferState state, int copies = 1) {
    for (int i = 0; i < copies; ++i) keys_.push_back(key);
    states_.insert(states_.end(), copies, state);
  }
  TOfferAdmission Admit(const TOfferKey& offer) {
    std::vector<TListedReceive> listed;
    // Each view points at the keys_ entry whose state sits at the same index in states_.
    for (size_t i = 0; i < keys_.size(); ++i) listed.push_back({&keys_[i], states_[i]});
    return AdmitOffer(offer, listed);
  }

  // Growing a deque at its end leaves existing elements in place, so their addresses stay valid as
  // entries are added.
  std::deque<TOfferKey> keys_;
  std::vector<TTransferState> states_;
};

TEST_F(OfferAdmissionTest, ARepeatedOfferIsDroppedWhileItsEntryIsNotFinishedWith) {
  TOfferKey offer{1, "alice", "a.txt", 0x7F000001, 1100, 1000};
  EXPECT_EQ(Admit(offer), TOfferAdmission::Admit);
  // These states mean the entry is not finished with, so the same key is a Duplicate. A different
  // port or unit makes a different offer.
  for (TTransferState state : {TTransferState::Waiting, TTransferState::Queued, TTransferState::Opening,
                               TTransferState::Negotiating, TTransferState::Transferring}) {
    Clear();
    List(offer, state);
    EXPECT_EQ(Admit(offer), TOfferAdmission::Duplicate) << static_cast<int>(state);
    TOfferKey other_port = offer;
    other_port.port = 1101;
    EXPECT_EQ(Admit(other_port), TOfferAdmission::Admit);
    TOfferKey other_unit = offer;
    other_unit.unit = 2;
    EXPECT_EQ(Admit(other_unit), TOfferAdmission::Admit);
  }
  // Finished entries in these states let the same offer in again.
  for (TTransferState state : {TTransferState::Failed, TTransferState::Stopped, TTransferState::Complete}) {
    Clear();
    List(offer, state);
    EXPECT_EQ(Admit(offer), TOfferAdmission::Admit) << static_cast<int>(state);
  }
}

// Waiting, Failed and Queued count toward the limit (40+20+39 = 99), while Stopped, Complete and
// Transferring do not. The file name "y" keeps it from being a duplicate. One more Queued entry
// reaches 100 and refuses it, yet unit 2 has its own count.
TEST_F(OfferAdmissionTest, EachUnitHoldsAtMostAHundredWaitingOrFailedEntries) {
  TOfferKey waiting{1, "flood", "x", 0x7F000001, 1100, 10};
  List(waiting, TTransferState::Waiting, 40);
  List(waiting, TTransferState::Failed, 20);
  List(waiting, TTransferState::Queued, 39);
  List(waiting, TTransferState::Stopped, 20);
  List(waiting, TTransferState::Complete, 50);
  List(waiting, TTransferState::Transferring, 3);
  TOfferKey next{1, "flood", "y", 0x7F000001, 1100, 10};
  EXPECT_EQ(Admit(next), TOfferAdmission::Admit);
  List(waiting, TTransferState::Queued);
  EXPECT_EQ(Admit(next), TOfferAdmission::TooManyWaiting);
  next.unit = 2;
  EXPECT_EQ(Admit(next), TOfferAdmission::Admit);
}

}  // namespace
}  // namespace zeph
