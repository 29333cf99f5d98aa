/*
 * TWorld is the engine's root: it owns the units in tree order, the console and the keyword and
 * URL histories, and a one-second timer whose tick drives each unit, rolls log files at a change
 * of local date, moves one queued URL to the clipboard and writes any requested server tree save.
 * Preference changes arrive through PreferencesChanged and are compared with the snapshot last
 * followed, so only changed switch groups overwrite the node switches. The tree and title hear of
 * changes through hook pointers that are never null, so no caller checks for a window. The
 * selection is stored as node ids, not pointers, so a removed node simply stops being found.
 */
#include "engine/world.h"

#include <algorithm>
#include <utility>

#include "display/display_preferences.h"
#include "engine/sasl_session.h"
#include "platform/local_time.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

// The local date as one number that changes with every change of day.
int LocalDate(std::time_t now) {
  std::tm tm{};
  // A failed conversion gives -1, which compares like any other date value.
  if (!LocalTime(now, &tm)) return -1;
  // tm_yday stays below 366, so multiplying the year by 1000 keeps every day distinct: day 0 of
  // year 124 gives 124000, the last day of year 123 gives 123364 or 123365.
  return tm.tm_year * 1000 + tm.tm_yday;
}

}  // namespace

// Members are built in the header's declaration order, which this list follows: keywords_ exists
// before line_builder_ takes its address, and clip_queue_ and both histories exist before
// reactions_ takes them.
TWorld::TWorld(IEventLoop& loop, TPreferences& preferences, TMessageFormat& formats)
    : loop_(loop),
      preferences_(preferences),
      formats_(formats),
      keywords_(KeywordSettingsFrom(preferences)),
      line_builder_(TUrlDetector::Shared(), &keywords_),
      console_(line_builder_),
      keyword_history_(line_builder_),
      url_history_(line_builder_),
      log_files_{LogFileSettingsFrom(preferences), [this] { return Now(); }, {}},
      url_log_(log_files_, TLogFileKind::Url),
      reactions_(keywords_, *this, keyword_history_, url_history_, clip_queue_),
      random_engine_(std::random_device{}()),
      timer_(loop, [this] { OnTick(); }) {
  // Draws from random_engine_, which is seeded once from std::random_device.
  Random = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(random_engine_); };
  ScramNonce = RandomNonce;
  // Lines added to the URL history are also written to url_log_.
  url_history_.SetSink(&url_log_);
  // A failing log file is reported through the unit that owns it, or through the console.
  log_files_.report = [this](const TLogFile& file, const std::string& text) { ReportLogFile(file, text); };
  // Starting from today's date keeps the first tick from moving every log file.
  log_date_ = LocalDate(Now());
  // followed_ is made equal to the preferences first, so this first follow sees no switch change;
  // with no units yet, only the keywords, reactions, limits and log settings are applied.
  followed_ = preferences_;
  FollowPreferences();
}

TWorld::~TWorld() {
  // Stopped first, so OnTick cannot reach units that are being destroyed.
  timer_.Stop();
  // Units are destroyed here, while every other member of the world still exists.
  units_.clear();
}

void TWorld::PreferencesChanged() {
  FollowPreferences();
  preference_notice_.Announce();
}

void TWorld::FollowPreferences() {
  // std::exchange stores the current preferences and returns the previous snapshot, so the next
  // call compares against this one.
  const TPreferences before = std::exchange(followed_, preferences_);
  keywords_.Configure(KeywordSettingsFrom(preferences_));
  reactions_.SetSettings(LineReactionSettingsFrom(preferences_));
  console_.SetMaxLines(preferences_.ConsoleLogMaxLines);
  keyword_history_.Lines().SetMaxLines(preferences_.ChannelLogMaxLines);
  url_history_.Lines().SetMaxLines(preferences_.ChannelLogMaxLines);
  FollowSwitchPreferences(before);
  // Built from the old snapshot, so each unit can tell whether its own address settings changed.
  const TOwnAddressSettings address_before = TOwnAddressSettings::From(before);
  for (const auto& unit : units_) {
    unit->Log().SetMaxLines(preferences_.ChannelLogMaxLines);
    for (const auto& target : unit->Channels()) {
      target->Log().SetMaxLines(preferences_.ChannelLogMaxLines);
      target->SetMemberSortMethod(static_cast<TMemberSortMethod>(preferences_.MemberSortMethod));
      // A member the user just put in a group shows it at once, not only
      // after he next changes.
      target->RecomputeMemberGroups();
    }
    // Only logged-in units take the new reconnect setting.
    if (unit->IsLoggedIn()) unit->SetAutoReconnect(preferences_.Reconnect);
    // Retries queued while the setting was on must not fire when it is
    // switched on again.
    if (!preferences_.RejoinOnError437) unit->Rejoins().Clear();
    unit->OwnAddressSettingsChanged(address_before);
  }
  // Files read the shared context, so the new settings are stored before each file applies them.
  log_files_.settings = LogFileSettingsFrom(preferences_);
  ForEachLogFile([](TLogFile& file) { file.ApplySettings(); });
}

void TWorld::FollowSwitchPreferences(const TPreferences& before) {
  // True when any of the three members differs. For example, if only ServerKeyword was toggled,
  // every unit gets all three server switches from the preferences, while talk switches set by
  // hand stay.
  auto changed = [&](auto member_update, auto member_console, auto member_keyword) {
    return before.*member_update != preferences_.*member_update ||
           before.*member_console != preferences_.*member_console ||
           before.*member_keyword != preferences_.*member_keyword;
  };
  // All three switches are set together, even when only one preference changed.
  auto follow = [](TTreeNode& node, bool update, bool console, bool keyword) {
    node.SetUpdateSwitch(update);
    node.SetConsoleSwitch(console);
    node.SetKeywordSwitch(keyword);
  };
  const TPreferences& p = preferences_;
  const bool units = changed(&TPreferences::ServerUpdate, &TPreferences::ServerAllLog, &TPreferences::ServerKeyword);
  const bool talks = changed(&TPreferences::TalkUpdate, &TPreferences::TalkAllLog, &TPreferences::TalkKeyword);
  const bool chats =
      changed(&TPreferences::DCCChatUpdate, &TPreferences::DCCChatAllLog, &TPreferences::DCCChatKeyword);
  for (const auto& unit : units_) {
    // Plain channels are neither talks nor DCC chats, so no preference here resets their switches.
    if (units) follow(*unit, p.ServerUpdate, p.ServerAllLog, p.ServerKeyword);
    for (const auto& target : unit->Channels()) {
      if (talks && target->IsTalk()) follow(*target, p.TalkUpdate, p.TalkAllLog, p.TalkKeyword);
      if (chats && target->IsDccChat()) follow(*target, p.DCCChatUpdate, p.DCCChatAllLog, p.DCCChatKeyword);
    }
  }
}

// Visits each unit's log, its capped talk log and its targets' logs, then the URL log last.
void TWorld::ForEachLogFile(const std::function<void(TLogFile&)>& action) {
  for (const auto& unit : units_) {
    action(unit->LogFile());
    action(unit->CappedTalkLog());
    for (const auto& target : unit->Channels()) action(target->LogFile());
  }
  action(url_log_);
}

void TWorld::CheckLogDate() {
  int date = LocalDate(Now());
  // Runs every tick, so it usually ends here.
  if (date == log_date_) return;
  log_date_ = date;
  ForEachLogFile([](TLogFile& file) { file.CheckPath(); });
}

// Installs the same object for six concerns; protocol, macros and DCC stay as they were. A null
// view resets all six to the do-nothing hooks.
void TWorld::SetView(TWorldView* view) {
  SetTreeView(view);
  SetTitleView(view);
  SetSoundOutput(view);
  SetClipboard(view);
  SetProtocolLog(view);
  SetUserPrompts(view);
}

void TWorld::Attach() { timer_.Start(kTickMs); }

// --- Units ------------------------------------------------------------------

void TWorld::LoadUnits(const TWorldConfig& config) {
  auto_op_masks = config.auto_op_masks;
  ignore_masks = config.ignore_masks;
  // A copy, so the name can be changed with suffixes without touching the config.
  for (TServerConfig unit_config : config.units) {
    TUnit* unit = nullptr;
    // Up to 101 tries. Each taken name gets another "_": "srv", "srv_", "srv__", and so on. A
    // config whose names are all taken is dropped.
    for (int tries = 0; tries <= 100 && unit == nullptr; ++tries) {
      unit = AddUnit(unit_config);
      unit_config.name += "_";
    }
  }
  TUnit* first = nullptr;
  for (const auto& unit : units_) {
    if (unit->Config().auto_connect) {
      first = unit.get();
      break;
    }
  }
  // With no auto-connect unit, the first unit is selected; with no units, nothing is.
  if (first == nullptr && !units_.empty()) first = units_.front().get();
  if (first) Select(first, nullptr);
}

TUnit* TWorld::AddUnit(TServerConfig config) {
  // Null for a taken name, which makes LoadUnits try a suffixed name.
  if (FindUnit(config.name)) return nullptr;
  // Each unit sits behind a unique_ptr, so the pointer returned stays valid when units_ grows.
  units_.push_back(std::make_unique<TUnit>(*this, std::move(config)));
  TUnit& unit = *units_.back();
  unit.Log().SetMaxLines(preferences_.ChannelLogMaxLines);
  // The unit's node is announced before its targets', so each target has a parent in the view.
  NodeAdded(unit, nullptr);
  for (const auto& target : unit.Channels()) NodeAdded(unit, target.get());
  return &unit;
}

bool TWorld::DeleteUnit(TUnit& unit) {
  if (unit.IsConnectionUp()) return false;
  unit.CancelReconnect();
  // Cancelling the pending reconnect and switching reconnection off keeps the unit from connecting
  // again.
  unit.SetAutoReconnect(false);
  // Read before the removal, after which the id finds nothing.
  bool was_selected = selected_unit_ == unit.Id();
  for (const auto& target : unit.Channels()) {
    // A DCC chat is a connection of its own, which would outlive the unit.
    if (target->IsDccChat()) Dcc().ChatClosing(unit, *target);
    tree_->NodeRemoved(unit, target.get());
  }
  tree_->NodeRemoved(unit, nullptr);
  // Matched by address. Erasing destroys the unit, so `unit` is not used after this.
  auto at = std::find_if(units_.begin(), units_.end(), [&unit](const auto& u) { return u.get() == &unit; });
  if (at != units_.end()) units_.erase(at);
  if (was_selected) Select(nullptr, nullptr);
  SaveTree();
  return true;
}

namespace {

// Moves the elements whose ids are listed to the front, in that order.
template <class T>
void OrderByIds(std::vector<std::unique_ptr<T>>& items, const std::vector<TNodeId>& ids) {
  // Position in ids, or ids.size() for an unlisted item. For example, ids {7,3} and items 3,5,7
  // give ranks 1,2,0, so the order becomes 7,3,5, with unlisted items keeping their order.
  auto rank = [&ids](const std::unique_ptr<T>& item) {
    auto at = std::find(ids.begin(), ids.end(), item->Id());
    return static_cast<size_t>(at - ids.begin());
  };
  std::stable_sort(items.begin(), items.end(), [&rank](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

}  // namespace

void TWorld::Reorder(const std::vector<TNodeId>& units, const std::vector<std::vector<TNodeId>>& targets) {
  OrderByIds(units_, units);
  // Target lists pair with unit ids by position; surplus entries on either side are ignored.
  for (size_t i = 0; i < units.size() && i < targets.size(); ++i)
    if (TUnit* unit = FindUnitById(units[i])) unit->ReorderTargets(targets[i]);
  tree_->TreeReordered();
  SaveTree();
}

TUnit* TWorld::FindUnit(const std::string& name) const {
  for (const auto& unit : units_) {
    if (unit->Name() == name) return unit.get();
  }
  return nullptr;
}

void TWorld::RenameUnit(TUnit& unit, const std::string& name) {
  unit.Rename(name);
  // The title names the unit under any of its targets too.
  UpdateTitle();
}

TUnit* TWorld::FindUnitById(TNodeId id) const {
  for (const auto& unit : units_) {
    if (unit->Id() == id) return unit.get();
  }
  return nullptr;
}

void TWorld::StartConnections(const std::vector<std::string>& server_names) {
  // A held Ctrl key stops every connection here, even for the names given.
  if (prompts_->IsCtrlHeld()) return;
  std::vector<TUnit*> chosen;
  for (const std::string& name : server_names) {
    if (TUnit* unit = FindUnit(name)) chosen.push_back(unit);
  }
  // The auto-connect units are used only when no given name matched a unit.
  if (chosen.empty()) {
    for (const auto& unit : units_) {
      if (unit->Config().auto_connect) chosen.push_back(unit.get());
    }
  }
  // Staggered start: the first chosen unit connects after 0 seconds, the second after 3, the third
  // after 6.
  for (size_t k = 0; k < chosen.size(); ++k) chosen[k]->ConnectAfter(kStartStaggerSeconds * static_cast<int>(k));
  if (!chosen.empty() && !preferences_.FocusOnJoin && preferences_.SelectFirstChannelOnInit)
    chosen.front()->SelectFirstJoinedChannel();
}

void TWorld::ShutdownAll(bool force) {
  // Written while every unit still exists.
  SavePendingTree();
  for (const auto& unit : units_) unit->Shutdown(force);
}

// --- Targets and the tree ------------------------------------------------------

TChannel* TWorld::CreateTarget(TUnit& unit, const TChannelConfig& config, TTargetKind kind, bool select) {
  TChannel* target = nullptr;
  switch (kind) {
    case TTargetKind::Channel: target = unit.AddChannel(config); break;
    case TTargetKind::Talk:
      // A talk is not opened under a name any target of the unit already has.
      if (unit.FindChannel(config.name)) return nullptr;
      target = unit.OpenTalk(config.name, std::string(), std::string());
      break;
    case TTargetKind::DccChat: target = unit.OpenDccChat(config.name, std::string(), std::string()); break;
  }
  // Null when the unit refused the target.
  if (target == nullptr) return nullptr;
  if (select) Select(&unit, target);
  return target;
}

void TWorld::CloseTarget(TUnit& unit, TChannel& target) {
  // Asked before the close, while the target is certainly still there; afterwards the unit itself
  // is selected.
  bool was_selected = IsSelected(target);
  unit.CloseTarget(target);
  if (was_selected) Select(&unit, nullptr);
}

void TWorld::RenameTalk(TUnit& unit, TChannel& talk, const std::string& name) {
  TChannel* other = unit.FindChannel(name);
  // Only another talk is closed; a channel with that name stays, and the talk is renamed anyway.
  if (other && other != &talk && other->IsTalk()) CloseTarget(unit, *other);
  talk.Rename(name);
  talk.LogFile().SetTargetName(name);
  // The log file takes the new name first, so CheckPath moves it to the file of that name.
  talk.LogFile().CheckPath();
}

void TWorld::NodeAdded(TUnit& unit, TChannel* target) {
  tree_->NodeAdded(unit, target);
}

void TWorld::NodeChanged(TUnit& unit, TChannel* target) {
  tree_->NodeChanged(unit, target);
  // The title changes only when the changed node is the one on show.
  if (IsSelected(target ? static_cast<TTreeNode&>(*target) : unit)) UpdateTitle();
}

void TWorld::Select(TUnit* unit, TChannel* target) {
  selected_unit_ = unit ? unit->Id() : kNoNode;
  // A target without a unit is ignored.
  selected_target_ = unit && target ? target->Id() : kNoNode;
  if (unit) unit->RememberSelection(selected_target_);
  if (unit) {
    TTreeNode& node = target ? static_cast<TTreeNode&>(*target) : *unit;
    // Selecting a node clears its marks.
    node.ClearMarks();
    tree_->ShowNode(*unit, target);
    tree_->NodeChanged(*unit, target);
  }
  // The title is updated even when the selection is cleared.
  UpdateTitle();
}

bool TWorld::MoveNode(TUnit& unit, TChannel* target, int step) {
  if (preferences_.SortTree) return false;
  const bool moved = target ? unit.MoveTarget(*target, step) : MoveOneStep(units_, &unit, step);
  if (!moved) return false;
  tree_->NodeMoved(unit, target, step);
  SaveTree();
  return true;
}

TUnit* TWorld::SelectedUnit() const { return FindUnitById(selected_unit_); }

TChannel* TWorld::SelectedTarget() const {
  TUnit* unit = SelectedUnit();
  return unit ? unit->FindById(selected_target_) : nullptr;
}

// Without a window nothing is on show, so nothing counts as selected: a
// headless run copies every line the settings allow into the console.
bool TWorld::IsSelected(const TTreeNode& node) const {
  if (!HasTreeView()) return false;
  // The selected target, if any, is the node on show; otherwise it is the selected unit.
  return node.Id() == (selected_target_ != kNoNode ? selected_target_ : selected_unit_);
}

void TWorld::SetMark(TUnit& unit, const std::string& target_name, const std::string& mark) {
  TChannel* target = unit.FindTarget(target_name);
  TTreeNode& node = target ? static_cast<TTreeNode&>(*target) : unit;
  if (mark == "keyword") {
    node.SetKeywordMark();
  } else if (mark == "newtalk") {
    node.SetNewTalkMark();
  } else if (mark == "update") {
    node.SetUpdateMark();
  } else if (mark == "normal") {
    // An unknown mark name changes nothing.
    node.ClearMarks();
  }
}

// --- Lines ------------------------------------------------------------------------

void TWorld::AfterLineAdded(TUnit& unit, TChannel* target, const TLogLineSource& source, const TLogLine& line,
                            bool keyword_switch) {
  // Only keyword hits and URLs make history entries, which carry the place;
  // most lines of a flood have neither.
  std::string history_place;
  // Unit log lines get no place.
  if (target && (line.keyword_hit || !line.urls.empty()))
    history_place = formats_.FormatUnitChannelPrefix(unit.Name(), target->Name());
  TLineOrigin origin;
  origin.unit = unit.Id();
  origin.channel = target ? target->Id() : kNoNode;
  origin.keyword_switch = keyword_switch;
  origin.current_nick = unit.Nick();
  origin.history_place = history_place;
  origin.quiet = unit.IsQuietEvent();
  reactions_.AfterLineAdded(origin, source, line);
}

void TWorld::AddConsoleLine(const TLogLineSource& source, bool keyword_check) {
  console_.AddLine(source, keyword_check);
}

void TWorld::SetKeywordMark(TNodeId unit_id, TNodeId channel_id) {
  TUnit* unit = FindUnitById(unit_id);
  if (unit == nullptr) return;
  // A channel id that finds nothing marks the unit instead.
  TChannel* target = channel_id == kNoNode ? nullptr : unit->FindById(channel_id);
  TTreeNode& node = target ? static_cast<TTreeNode&>(*target) : *unit;
  node.SetKeywordMark();
}

bool TWorld::IsMainWindowActive() const { return title_->IsMainWindowActive(); }

void TWorld::BlinkTitle() { title_->BlinkTitle(); }

void TWorld::PlaySound(TNodeId unit_id, const std::string& file) {
  TUnit* unit = FindUnitById(unit_id);
  // Units that are closing play no sound, and neither do away units while MuteOnAway is on.
  if (unit == nullptr || unit->IsClosing()) return;
  if (preferences_.MuteOnAway && unit->IsAway()) return;
  sound_->PlaySound(file);
}

bool TWorld::HasUnit(TNodeId unit) const { return FindUnitById(unit) != nullptr; }

bool TWorld::HasChannel(TNodeId unit_id, TNodeId channel) const {
  TUnit* unit = FindUnitById(unit_id);
  return unit && unit->FindById(channel);
}

void TWorld::Select(TNodeId unit_id, TNodeId channel) {
  TUnit* unit = FindUnitById(unit_id);
  // A channel id that finds nothing selects the unit itself.
  if (unit) Select(unit, channel == kNoNode ? nullptr : unit->FindById(channel));
}

void TWorld::JoinChannel(TNodeId unit_id, const std::string& channel_name) {
  if (TUnit* unit = FindUnitById(unit_id)) unit->SendJoin(channel_name, std::string());
}

void TWorld::OnLogLineAction(const TLinkKey& key) { FollowLink(key, *this); }

// --- The tree file ---------------------------------------------------------------

TWorldConfig TWorld::CollectConfig() const {
  TWorldConfig config;
  config.auto_op_masks = auto_op_masks;
  config.ignore_masks = ignore_masks;
  for (const auto& unit : units_) {
    TServerConfig record = unit->Config();
    // The channel list is rebuilt from the live targets, so the saved order follows the tree.
    // Talks, DCC chats and channels not stored in the tree are left out.
    record.channels.clear();
    for (const auto& target : unit->Channels()) {
      if (target->IsChannel() && target->StoredInTree()) record.channels.push_back(target->ToConfig());
    }
    config.units.push_back(std::move(record));
  }
  return config;
}

bool TWorld::SaveTree() {
  // The request is cleared whether or not the write works, so a failed save waits for the next
  // request instead of retrying every tick.
  save_tree_requested_ = false;
  // With no save_tree hook installed, the save counts as a success.
  if (!save_tree || save_tree(CollectConfig())) {
    tree_save_failing_ = false;
    return true;
  }
  // The old file is still there; the user must know the change was not
  // kept, once, not at every change that follows.
  if (!tree_save_failing_) ReportError(Sjis("サーバツリーを保存できませんでした"));
  tree_save_failing_ = true;
  return false;
}

// The unit whose log or target the file belongs to says it; the URL
// history's goes to the console.
void TWorld::ReportLogFile(const TLogFile& file, const std::string& text) {
  for (const auto& unit : units_) {
    // The owner is found by comparing addresses, not names.
    bool owns = &unit->LogFile() == &file || &unit->CappedTalkLog() == &file;
    for (const auto& target : unit->Channels()) owns = owns || &target->LogFile() == &file;
    if (owns) {
      unit->PrintToUnit(TMessageKind::Error, std::string(), text);
      return;
    }
  }
  // The URL log, and any file no unit owns, reports in the console.
  ReportError(text);
}

void TWorld::ReportError(const std::string& text) {
  TLogLineSource source;
  source.time = formats_.FormatTime(Now());
  source.body = text;
  source.category = KindCategory(TMessageKind::Error);
  // With keyword checking off, an error line cannot trigger keyword reactions.
  console_.AddLine(source, false);
}

void TWorld::SavePendingTree() {
  if (save_tree_requested_) SaveTree();
}

// --- Once a second ------------------------------------------------------------------

void TWorld::OnTick() {
  // Units tick first, then the log files.
  for (size_t i = 0; i < units_.size(); ++i) units_[i]->OnTick();
  CheckLogDate();
  ForEachLogFile([](TLogFile& file) { file.Tick(); });
  // Without a clipboard the queue still empties: a URL waits for no one.
  if (std::optional<std::string> url = clip_queue_.Pop()) clipboard_->PutOnClipboard(*url);
  // Last in the tick, so any number of save requests made during the tick result in one write.
  SavePendingTree();
}

// --- The title ---------------------------------------------------------------------

std::string TWorld::Title() const {
  TUnit* unit = SelectedUnit();
  // With nothing selected, the caption is built without a title.
  if (unit == nullptr) return WindowCaption(std::nullopt);
  std::string modes = unit->UserMode().ToText();
  TTitleUnit title_unit{unit->DisplayNick(), unit->Name(), modes};
  TChannel* target = SelectedTarget();
  std::string title;
  if (target == nullptr) {
    title = formats_.FormatUnitTitle(title_unit);
  } else if (target->IsTalk()) {
    title = formats_.FormatTalkTitle(title_unit, target->Name());
  } else if (target->IsDccChat()) {
    title = formats_.FormatDCCChatTitle(title_unit, target->Name());
  } else {
    // Only channel titles carry the channel mode, topic, member count and operator status.
    title = formats_.FormatChannelTitle(title_unit, target->Name(), target->Mode().ToText(), target->Topic(),
                                        target->Members().MemberCount(), target->IsOperator());
  }
  return WindowCaption(title);
}

void TWorld::UpdateTitle() {
  title_->SetTitle(Title());
}

}  // namespace zeph
