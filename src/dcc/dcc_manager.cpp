/*
 * Keeps the lists of DCC receives and sends, owns every entry, and turns the peers' DCC queries
 * and the user's commands into state changes on them. Peer queries come in through OnQuery, user
 * actions through Start, Queue, Resume, Stop and Remove by id, and the transfers call back through
 * TransferChanged and TransferEnded. Queued entries start only while FreeSlots allows, in start
 * passes run when an entry is added, when one ends and on each one-second tick; the tick stops
 * once nothing is active. Observers are told of rows by index, so ids are mapped to rows anew
 * after each change.
 */
#include "dcc/dcc_manager.h"

#include <algorithm>

#include "dcc/received_file_name.h"
#include "platform/cp932.h"
#include "platform/net.h"
#include "platform/file_names.h"
#include "settings/preferences.h"

namespace zeph {
namespace fs = std::filesystem;
namespace {

// The period of Tick, which retries queued entries while anything is active.
constexpr int kTickMs = 1000;

// The three states from which ClearFinished removes an entry.
bool IsFinished(TTransferState state) {
  return state == TTransferState::Failed || state == TTransferState::Stopped || state == TTransferState::Complete;
}

// Every state check here lists its allowed states explicitly, so a state added later is refused
// until it is named.
bool InStates(TTransferState state, std::initializer_list<TTransferState> states) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// A linear search by id. Its result is a row that stays right only until the list next changes, so
// callers look it up again after anything that can add or remove rows.
template <typename T>
std::optional<size_t> FindRow(const std::vector<std::unique_ptr<T>>& list, uint64_t id) {
  for (size_t row = 0; row < list.size(); ++row) {
    if (list[row]->Id() == id) return row;
  }
  return std::nullopt;
}

// The fields that tell one offer apart from another, compared by AdmitOffer to find repeated
// offers.
TOfferKey KeyOf(const TReceiveTransfer& receive) {
  return {receive.Unit(), receive.Nick(), receive.OfferedName(), receive.Address(), receive.Port(), receive.Size()};
}

// The name put in a report: for sends the display name, for receives the name on disk once a path
// is chosen, both turned from UTF-8 to CP932.
std::string FileNameOf(const TTransfer& transfer) {
  if (transfer.Kind() == TTransferKind::Send)
    return cp932::FromUtf8(static_cast<const TSendTransfer&>(transfer).DisplayName());
  const auto& receive = static_cast<const TReceiveTransfer&>(transfer);
  // Until a file path is set, the offered name is reported, and it is not converted.
  if (receive.FilePath().empty()) return receive.OfferedName();
  return cp932::FromUtf8(Utf8FromPath(receive.FilePath().filename()));
}

}  // namespace

// The timer calls Tick on this manager, so it must not outlive it, which holding it as a member
// ensures.
TDccManager::TDccManager(IEventLoop& loop, const TPreferences& preferences, TDccPeerLink& link)
    : loop_(loop), preferences_(preferences), link_(link), timer_(loop, [this] { Tick(); }) {}

// Observers are dropped first, so any Notify run while the entries are destroyed reaches no one.
TDccManager::~TDccManager() {
  observers_.clear();
  receives_.clear();
  sends_.clear();
}

void TDccManager::AddObserver(TDccObserver* observer) { observers_.push_back(observer); }

void TDccManager::RemoveObserver(TDccObserver* observer) { std::erase(observers_, observer); }

// Notify works on a copy of the list and re-checks membership before each call. An observer
// removed during an earlier call is skipped, and one added during the loop is not told this time.
template <typename Notice>
void TDccManager::Notify(Notice notice) {
  // An observer may remove itself while told.
  std::vector<TDccObserver*> observers = observers_;
  for (TDccObserver* observer : observers) {
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) notice(*observer);
  }
}

// Only SEND, RESUME and ACCEPT are acted on; every other query is ignored here.
void TDccManager::OnQuery(uint64_t unit, const std::string& nick, const TDccQuery& query,
                          const TOfferSender& sender) {
  if (const auto* send = std::get_if<TDccSend>(&query)) {
    OnFileOffer(unit, nick, *send, sender);
  } else if (const auto* resume = std::get_if<TDccResume>(&query)) {
    OnResumeRequest(unit, nick, *resume);
  } else if (const auto* accept = std::get_if<TDccAccept>(&query)) {
    OnAccept(unit, nick, *accept);
  }
}

// Returns the new receive's id, or nothing when the preferences refuse the offer or AdmitOffer
// does not admit it.
std::optional<uint64_t> TDccManager::OnFileOffer(uint64_t unit, const std::string& nick, const TDccSend& offer,
                                                 const TOfferSender& sender) {
  TFileOfferReaction reaction = ReactToFileOffer(preferences_, offer, sender);
  if (!reaction.add) return std::nullopt;
  // The reserve is what keeps &keys.back() valid: without it a later push_back could reallocate
  // keys and leave the earlier pointers in listed dangling.
  std::vector<TOfferKey> keys;
  keys.reserve(receives_.size());
  std::vector<TListedReceive> listed;
  listed.reserve(receives_.size());
  for (const auto& receive : receives_) {
    keys.push_back(KeyOf(*receive));
    listed.push_back({&keys.back(), receive->State()});
  }
  TOfferKey key{unit, nick, CleanReceivedName(offer.file_name), offer.address, offer.port, offer.size};
  // Any answer other than Admit drops the offer without adding a row or asking for the window.
  if (AdmitOffer(key, listed) != TOfferAdmission::Admit) return std::nullopt;
  uint64_t id = AddReceive(unit, nick, offer, ReceiveFolder(preferences_, nick), reaction.start_at_once);
  // Observers get the whole reaction and decide from it whether to show the window.
  Notify([&](TDccObserver& o) { o.WindowRequested(reaction); });
  return id;
}

// Answers a peer's RESUME for one of our sends. Only the first send still negotiating on that
// unit, nick and listen port is tried; its Resume decides whether an ACCEPT goes back with the
// same name, port and position.
bool TDccManager::OnResumeRequest(uint64_t unit, const std::string& nick, const TDccResume& request) {
  for (const auto& send : sends_) {
    // An older send that used the same port is no longer waiting: skip it.
    if (send->Unit() != unit || send->Nick() != nick || send->ListenPort() != request.port ||
        send->State() != TTransferState::Negotiating)
      continue;
    if (!send->Resume(request.position)) return false;
    SendToPeer(unit, nick, AcceptReply(request));
    return true;
  }
  return false;
}

// Unlike OnResumeRequest, a receive whose Accept fails does not end the search: the loop goes on
// to any other matching receive.
bool TDccManager::OnAccept(uint64_t unit, const std::string& nick, const TDccAccept& accept) {
  for (const auto& receive : receives_) {
    if (receive->Unit() != unit || receive->Nick() != nick || receive->Port() != accept.port ||
        receive->State() != TTransferState::Negotiating)
      continue;
    if (receive->Accept(accept.position)) {
      EnsureTicking();
      return true;
    }
  }
  return false;
}

// Receives that are stopped or complete keep the old nick; sends keep it only when complete.
void TDccManager::RenamePeer(uint64_t unit, const std::string& old_nick, const std::string& new_nick) {
  for (const auto& receive : receives_) {
    TTransferState state = receive->State();
    if (receive->Unit() == unit && receive->Nick() == old_nick && state != TTransferState::Complete &&
        state != TTransferState::Stopped)
      receive->RenamePeer(new_nick);
  }
  for (const auto& send : sends_) {
    if (send->Unit() == unit && send->Nick() == old_nick && send->State() != TTransferState::Complete)
      send->RenamePeer(new_nick);
  }
}

// The row reported to observers is the new last index. Starting at once only queues the entry and
// runs a pass, so with no free slot it waits for a later pass.
uint64_t TDccManager::AddReceive(uint64_t unit, const std::string& nick, const TDccSend& offer, fs::path folder,
                                 bool start_at_once) {
  uint64_t id = next_id_++;
  receives_.push_back(std::make_unique<TReceiveTransfer>(Host(), id, unit, nick, offer, std::move(folder)));
  Notify([&](TDccObserver& o) { o.TransferAdded(TTransferKind::Receive, receives_.size() - 1); });
  EnsureTicking();
  if (start_at_once) {
    receives_.back()->Queue();
    ReceiveStartPass();
  }
  return id;
}

// Like AddReceive, but InstantSend decides whether the entry is queued, and ViewDialogOnSend asks
// for the window with nothing but show_window set.
uint64_t TDccManager::AddSend(uint64_t unit, const std::string& nick, fs::path path) {
  uint64_t id = next_id_++;
  sends_.push_back(std::make_unique<TSendTransfer>(Host(), id, unit, nick, std::move(path)));
  Notify([&](TDccObserver& o) { o.TransferAdded(TTransferKind::Send, sends_.size() - 1); });
  EnsureTicking();
  if (preferences_.InstantSend) {
    sends_.back()->Queue();
    SendStartPass();
  }
  if (preferences_.ViewDialogOnSend) {
    TFileOfferReaction show;
    show.show_window = true;
    Notify([&](TDccObserver& o) { o.WindowRequested(show); });
  }
  return id;
}

void TDccManager::StartReceive(TReceiveTransfer& receive) {
  receive.Start();
  EnsureTicking();
}

void TDccManager::StartSend(TSendTransfer& send) {
  send.Start();
  EnsureTicking();
}

// The receive and send states allowed differ: only receives start from Negotiating, and only sends
// start from Stopped. Ids not found, or of the other kind, are skipped.
void TDccManager::Start(TTransferKind kind, std::span<const uint64_t> ids) {
  using S = TTransferState;
  for (uint64_t id : ids) {
    if (TReceiveTransfer* receive = kind == TTransferKind::Receive ? FindReceive(id) : nullptr) {
      if (InStates(receive->State(), {S::Waiting, S::Failed, S::Queued, S::Negotiating})) StartReceive(*receive);
    } else if (TSendTransfer* send = kind == TTransferKind::Send ? FindSend(id) : nullptr) {
      if (InStates(send->State(), {S::Waiting, S::Failed, S::Stopped, S::Queued})) StartSend(*send);
    }
  }
}

// Receives can be queued from Waiting or Failed; sends from Stopped as well.
void TDccManager::Queue(TTransferKind kind, std::span<const uint64_t> ids) {
  using S = TTransferState;
  for (uint64_t id : ids) {
    TTransfer* transfer = Find(kind, id);
    if (transfer == nullptr) continue;
    bool allowed = kind == TTransferKind::Receive ? InStates(transfer->State(), {S::Waiting, S::Failed})
                                                  : InStates(transfer->State(), {S::Waiting, S::Failed, S::Stopped});
    if (allowed) transfer->Queue();
  }
}

// Only receives resume. The timer is started only when StartResume reports success.
void TDccManager::Resume(std::span<const uint64_t> ids) {
  using S = TTransferState;
  for (uint64_t id : ids) {
    TReceiveTransfer* receive = FindReceive(id);
    if (receive == nullptr || !InStates(receive->State(), {S::Waiting, S::Failed, S::Queued})) continue;
    if (receive->StartResume()) EnsureTicking();
  }
}

// Stops queued or active entries; entries in any other state are left alone.
void TDccManager::Stop(TTransferKind kind, std::span<const uint64_t> ids) {
  for (uint64_t id : ids) {
    TTransfer* transfer = Find(kind, id);
    if (transfer != nullptr && (transfer->State() == TTransferState::Queued || IsActive(transfer->State())))
      transfer->Stop();
  }
}

// The row is looked up per id because each removal shifts the rows after it. Entries still
// negotiating or transferring are not removed.
void TDccManager::Remove(TTransferKind kind, std::span<const uint64_t> ids) {
  using S = TTransferState;
  for (uint64_t id : ids) {
    std::optional<size_t> row = RowOf(kind, id);
    if (!row) continue;
    TTransferState state = Find(kind, id)->State();
    if (InStates(state, {S::Waiting, S::Failed, S::Stopped, S::Queued, S::Complete})) RemoveRow(kind, *row);
  }
}

// Rows are walked from the last down, so removing one never shifts a row not yet visited.
void TDccManager::ClearFinished(TTransferKind kind) {
  // The test reads Count first and then steps down, so the body sees Count-1 through 0 and nothing
  // when the list is empty.
  for (size_t row = Count(kind); row-- > 0;) {
    TTransferState state = kind == TTransferKind::Receive ? receives_[row]->State() : sends_[row]->State();
    if (IsFinished(state)) RemoveRow(kind, row);
  }
}

// Observers hear TransferRemoving before the row goes and TransferRemoved after it, both with the
// same row index.
void TDccManager::RemoveRow(TTransferKind kind, size_t row) {
  Notify([&](TDccObserver& o) { o.TransferRemoving(kind, row); });
  // The entry may be the one whose report is running: free it later.
  std::shared_ptr<TTransfer> retired;
  if (kind == TTransferKind::Receive) {
    retired.reset(receives_[row].release());
    receives_.erase(receives_.begin() + static_cast<ptrdiff_t>(row));
  } else {
    retired.reset(sends_[row].release());
    sends_.erase(sends_.begin() + static_cast<ptrdiff_t>(row));
  }
  // The posted task holds the last reference, so the entry is destroyed only when the loop
  // disposes of that task, after the current call stack has unwound.
  loop_.Post([retired] {});
  Notify([&](TDccObserver& o) { o.TransferRemoved(kind, row); });
}

// Folder and file name can change only before the receive has started: in Waiting, Failed or
// Queued.
void TDccManager::SetReceiveFolder(uint64_t id, fs::path folder) {
  using S = TTransferState;
  TReceiveTransfer* receive = FindReceive(id);
  if (receive != nullptr && InStates(receive->State(), {S::Waiting, S::Failed, S::Queued}))
    receive->SetFolder(std::move(folder));
}

void TDccManager::SetReceiveFileName(uint64_t id, fs::path folder, std::string_view name) {
  using S = TTransferState;
  TReceiveTransfer* receive = FindReceive(id);
  if (receive != nullptr && InStates(receive->State(), {S::Waiting, S::Failed, S::Queued}))
    receive->SetFileName(std::move(folder), name);
}

void TDccManager::SetSendPath(uint64_t id, fs::path path) {
  using S = TTransferState;
  TSendTransfer* send = FindSend(id);
  if (send != nullptr && InStates(send->State(), {S::Waiting, S::Failed, S::Stopped, S::Queued}))
    send->SetPath(std::move(path));
}

size_t TDccManager::Count(TTransferKind kind) const {
  return kind == TTransferKind::Receive ? receives_.size() : sends_.size();
}

// Empty when the id is not in the list of that kind.
std::optional<size_t> TDccManager::RowOf(TTransferKind kind, uint64_t id) const {
  return kind == TTransferKind::Receive ? FindRow(receives_, id) : FindRow(sends_, id);
}

int TDccManager::TransferringCount(TTransferKind kind) const {
  auto transferring = [](const auto& entry) { return entry->State() == TTransferState::Transferring; };
  if (kind == TTransferKind::Receive) return static_cast<int>(std::count_if(receives_.begin(), receives_.end(), transferring));
  return static_cast<int>(std::count_if(sends_.begin(), sends_.end(), transferring));
}

TReceiveTransfer* TDccManager::FindReceive(uint64_t id) {
  std::optional<size_t> row = FindRow(receives_, id);
  return row ? receives_[*row].get() : nullptr;
}

TSendTransfer* TDccManager::FindSend(uint64_t id) {
  std::optional<size_t> row = FindRow(sends_, id);
  return row ? sends_[*row].get() : nullptr;
}

TTransfer* TDccManager::Find(TTransferKind kind, uint64_t id) {
  if (kind == TTransferKind::Receive) return FindReceive(id);
  return FindSend(id);
}

// The count of further entries that may start. When unlimited it is INT32_MAX; when limited it is
// the limit minus the active entries, which can go negative after the limit is lowered, e.g. a
// limit of 2 with 3 active gives -1.
int TDccManager::FreeSlots(TTransferKind kind) const {
  bool limited = kind == TTransferKind::Receive ? preferences_.EnableMaxDCCReceiveConnection
                                                : preferences_.EnableMaxDCCSendConnection;
  if (!limited) return INT32_MAX;
  int limit = kind == TTransferKind::Receive ? preferences_.MaxDCCReceiveConnection : preferences_.MaxDCCSendConnection;
  auto active = [](const auto& entry) { return IsActive(entry->State()); };
  long busy = kind == TTransferKind::Receive ? std::count_if(receives_.begin(), receives_.end(), active)
                                             : std::count_if(sends_.begin(), sends_.end(), active);
  return limit - static_cast<int>(busy);
}

// Starting may end an entry at once and run a pass again inside, so the
// pass goes by ids, which outlive rows, and counts the free slots anew
// before each start.
template <typename T, typename StartOne>
void TDccManager::StartPass(TTransferKind kind, const std::vector<std::unique_ptr<T>>& list, StartOne start) {
  // The queued ids are gathered before any start, since a start may change the list being walked.
  std::vector<uint64_t> queued;
  for (const auto& entry : list) {
    if (entry->State() == TTransferState::Queued) queued.push_back(entry->Id());
  }
  for (uint64_t id : queued) {
    // Breaking rather than skipping is enough here: a slot frees only when an entry ends, and
    // TransferEnded runs another pass.
    if (FreeSlots(kind) <= 0) break;
    std::optional<size_t> row = FindRow(list, id);
    // An earlier start in this pass may have removed this entry or moved it out of Queued, so both
    // are checked again.
    if (row && list[*row]->State() == TTransferState::Queued) start(*list[*row]);
  }
}

void TDccManager::ReceiveStartPass() {
  StartPass(TTransferKind::Receive, receives_, [this](TReceiveTransfer& receive) {
    // With AutoResume, a queued receive first tries to resume; only when StartResume(false) fails
    // does it start from the beginning.
    if (preferences_.AutoResume && receive.StartResume(false)) {
      EnsureTicking();
    } else {
      StartReceive(receive);
    }
  });
}

void TDccManager::SendStartPass() {
  StartPass(TTransferKind::Send, sends_, [this](TSendTransfer& send) { StartSend(send); });
}

// Starting an already running timer is avoided, so calling this often keeps the period steady.
void TDccManager::EnsureTicking() {
  if (!timer_.IsActive()) timer_.Start(kTickMs);
}

// The passes run before the activity check, so an entry started by this tick keeps the timer
// running.
void TDccManager::Tick() {
  ReceiveStartPass();
  SendStartPass();
  auto active = [](const auto& entry) { return IsActive(entry->State()); };
  if (std::none_of(receives_.begin(), receives_.end(), active) && std::none_of(sends_.begin(), sends_.end(), active))
    timer_.Stop();
}

// Queries for a unit the link no longer has are dropped without notice.
void TDccManager::SendToPeer(uint64_t unit, const std::string& nick, const TDccQuery& query) {
  if (link_.HasUnit(unit)) link_.SendCtcpQuery(unit, nick, DccQueryText(query));
}

uint32_t TDccManager::OwnAddress(uint64_t unit) const { return link_.OwnAddress(unit); }

// True when another active receive writes to the same path; the asking entry is left out so it
// never conflicts with itself.
bool TDccManager::IsFileInUse(const fs::path& file, uint64_t asking) const {
  return std::any_of(receives_.begin(), receives_.end(), [&](const auto& receive) {
    return receive->Id() != asking && IsActive(receive->State()) && receive->FilePath() == file;
  });
}

// Notices for ids already removed are dropped.
void TDccManager::TransferChanged(TTransferKind kind, uint64_t id) {
  std::optional<size_t> row = RowOf(kind, id);
  if (!row) return;
  Notify([&](TDccObserver& o) { o.TransferChanged(kind, *row); });
}

// The start pass runs first because the ended entry may have freed a slot. It can remove or change
// entries, so the ended one is looked up by id afterwards.
void TDccManager::TransferEnded(TTransferKind kind, uint64_t id) {
  if (kind == TTransferKind::Receive) {
    ReceiveStartPass();
  } else {
    SendStartPass();
  }
  TTransfer* transfer = Find(kind, id);
  if (transfer == nullptr) return;
  bool complete = transfer->State() == TTransferState::Complete;
  Report(*transfer);
  // The close is asked for only when this entry completed and every receive and send in both lists
  // is complete.
  if (complete && preferences_.CloseDialogOnEndTransfer && AllComplete())
    Notify([](TDccObserver& o) { o.CloseRequested(); });
}

// Nothing is reported for a unit the link no longer has. Address, port and error text are added
// only for transfers that did not complete.
void TDccManager::Report(const TTransfer& transfer) {
  if (!link_.HasUnit(transfer.Unit())) return;
  TTransferReport report;
  report.kind = transfer.Kind();
  report.complete = transfer.State() == TTransferState::Complete;
  report.unit = transfer.Unit();
  report.file_name = FileNameOf(transfer);
  report.nick = transfer.Nick();
  report.size = transfer.Size();
  report.position = transfer.Position();
  // Percent is set only when the size is known, e.g. 512 of 2048 bytes gives 25; the cast
  // truncates, so 2047 of 2048 gives 99.
  if (transfer.Size() > 0)
    report.percent = static_cast<int>(static_cast<double>(transfer.Position()) * 100.0 / static_cast<double>(transfer.Size()));
  if (!report.complete) {
    report.error = transfer.ErrorText();
    if (transfer.Kind() == TTransferKind::Receive) {
      const auto& receive = static_cast<const TReceiveTransfer&>(transfer);
      // The peer's address arrives in wire order and is turned into network order before it is
      // formatted as text.
      report.address = net::TNetAddress::FromIpv4(NetworkAddress(receive.Address())).ToText();
      report.port = receive.Port();
    }
  }
  link_.ReportTransfer(report);
}

// Also true when both lists are empty.
bool TDccManager::AllComplete() const {
  auto complete = [](const auto& entry) { return entry->State() == TTransferState::Complete; };
  return std::all_of(receives_.begin(), receives_.end(), complete) && std::all_of(sends_.begin(), sends_.end(), complete);
}

}  // namespace zeph
