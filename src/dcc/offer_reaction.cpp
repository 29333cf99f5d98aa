/*
 * Turns the preferences and an arriving DCC offer into a decision: whether a file offer gets a
 * receive entry, whether it starts at once and how the DCC window reacts; whether a chat offer is
 * ignored, asked about or connected; and whether an offer about to be listed is a duplicate or
 * over its unit's limit. The functions keep no state and only read their arguments.
 */
#include "dcc/offer_reaction.h"

#include "settings/preferences.h"
#include "dcc/offer_rules.h"

namespace zeph {
namespace {

constexpr int kReceiveNothing = 0;
constexpr int kReceiveAutomatically = 2;
constexpr int kChatDialog = 1;
constexpr int kChatStart = 2;

// The self flag wins over any group; an index outside 0 to 4, such as the default -1, falls back
// to AutoReceiveNormal.
bool AutoReceives(const TPreferences& preferences, const TOfferSender& sender) {
  if (sender.self) return preferences.AutoReceiveSelf;
  switch (sender.group_index) {
    case 0: return preferences.AutoReceiveGroup1;
    case 1: return preferences.AutoReceiveGroup2;
    case 2: return preferences.AutoReceiveGroup3;
    case 3: return preferences.AutoReceiveGroup4;
    case 4: return preferences.AutoReceiveGroup5;
    default: return preferences.AutoReceiveNormal;
  }
}

bool IsDone(TTransferState state) {
  return state == TTransferState::Failed || state == TTransferState::Stopped || state == TTransferState::Complete;
}

bool IsWaiting(TTransferState state) { return state == TTransferState::Waiting || state == TTransferState::Queued; }

}  // namespace

TFileOfferReaction ReactToFileOffer(const TPreferences& preferences, const TDccSend& offer,
                                    const TOfferSender& sender) {
  TFileOfferReaction reaction;
  // The default reaction has every flag false, so action 0 or a faulty offer adds nothing and
  // touches no window.
  if (preferences.DCCReceiveAction == kReceiveNothing || CheckOffer(offer) != TOfferFault::None) return reaction;
  reaction.add = true;
  reaction.start_at_once =
      preferences.DCCReceiveAction == kReceiveAutomatically && AutoReceives(preferences, sender);
  reaction.show_window = preferences.ViewDialogOnReceive;
  // Minimised only for an offer that starts at once while activation is off.
  reaction.show_minimised = preferences.ViewDialogOnReceive && preferences.MinimizeDialogOnAutoReceive &&
                            reaction.start_at_once && !preferences.ActivateDialogOnReceive;
  reaction.activate_window = preferences.ActivateDialogOnReceive;
  // Blinking yields to activation, so activate_window and blink_window are never both set.
  reaction.blink_window = !preferences.ActivateDialogOnReceive && preferences.BlinkDialogOnReceive;
  return reaction;
}

TChatOfferReaction ReactToChatOffer(const TPreferences& preferences, const TDccChat& offer,
                                    int open_request_dialogs) {
  if (CheckOffer(offer) != TOfferFault::None) return TChatOfferReaction::None;
  switch (preferences.DCCChatAction) {
    case kChatStart: return TChatOfferReaction::Connect;
    case kChatDialog:
      // E.g. with the limit on at 3 and three dialogs open, a further offer is only shown.
      if (preferences.EnableMaxDCCChatRequestDialog && open_request_dialogs >= preferences.MaxDCCChatRequestDialog)
        return TChatOfferReaction::None;
      return TChatOfferReaction::AskUser;
    default: return TChatOfferReaction::None;
  }
}

TOfferAdmission AdmitOffer(const TOfferKey& offer, std::span<const TListedReceive> receives) {
  int waiting = 0;
  for (const TListedReceive& listed : receives) {
    if (listed.key->unit != offer.unit) continue;
    if (*listed.key == offer && !IsDone(listed.state)) return TOfferAdmission::Duplicate;
    // A failed entry stays listed until the user clears it: a peer whose
    // offers all fail must not grow the list without end either.
    if (IsWaiting(listed.state) || listed.state == TTransferState::Failed) ++waiting;
  }
  // A duplicate has already returned inside the loop; otherwise the offer is refused once 100 or
  // more of this unit's entries are waiting, queued or failed.
  return waiting >= kMaxWaitingReceivesPerUnit ? TOfferAdmission::TooManyWaiting : TOfferAdmission::Admit;
}

}  // namespace zeph
