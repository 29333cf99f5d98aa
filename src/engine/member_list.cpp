/*
 * Keeps a channel's members in a map keyed by the IrcUpper nick, plus two sorted vectors of
 * pointers into that map, one for the panel and one for the detail list, and tells each observer
 * of changes as rows in its own view. Each change takes the same path: the old rows are found
 * under the old sort keys, the member is changed, its group is recomputed, and each order settles
 * it by rotating it into its new place. Sorting uses the view's method or column, then the
 * case-folded nick, then the raw nick bytes.
 */
#include "engine/member_list.h"

#include <algorithm>
#include <utility>

#include "engine/channel_name.h"
#include "engine/mask.h"
#include "platform/sjis.h"

namespace zeph {

namespace {

template <class T>
int Compare(const T& a, const T& b) {
  // Gives a three-way result, -1, 0 or 1, from operator< alone.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Case-insensitive for ASCII letters only; double-byte characters compare
// by their bytes, so the second byte of one is never folded.
int CompareNoCase(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    size_t length_a = SjisCharLength(a, i);
    size_t length_b = SjisCharLength(b, j);
    int order = 0;
    // Letters are folded only when both characters are single bytes; if either is double-byte, the
    // two whole characters compare bytewise.
    if (length_a == 1 && length_b == 1) {
      order = Compare(static_cast<unsigned char>(AsciiLower(a[i])), static_cast<unsigned char>(AsciiLower(b[j])));
    } else {
      order = a.substr(i, length_a).compare(b.substr(j, length_b));
    }
    if (order != 0) return order < 0 ? -1 : 1;
    i += length_a;
    j += length_b;
  }
  // When the common part is equal, the string with bytes left over sorts later, so "ab" comes
  // before "abc".
  return Compare(a.size() - i, b.size() - j);
}

// A lower rank sorts first: operator 0, voiced 1, anyone else 2. A member with both operator and
// voice counts as an operator.
int OperatorRank(const TMember& member) { return member.is_operator ? 0 : (member.has_voice ? 1 : 2); }

// The user himself, then groups 1 to 5, then everyone else.
int GroupRank(const TMember& member) {
  if (member.group == kMemberGroupSelf) return 0;
  // Group index 0 gets rank 1, and so on; anyone outside a user group ranks after every user
  // group.
  if (member.group == kMemberGroupUser) return 1 + member.group_index;
  return 1 + kUserGroupCount;
}

// Sort keys before the nick; 0 when they tie.
int ComparePanel(const TMember& a, const TMember& b, int method) {
  int order = 0;
  // Nick falls through to the default and returns 0, which leaves the order to the nick tie-break
  // in TMemberLess.
  switch (static_cast<TMemberSortMethod>(method)) {
    case TMemberSortMethod::OperatorsFirst: return Compare(OperatorRank(a), OperatorRank(b));
    case TMemberSortMethod::ByGroup: return Compare(GroupRank(a), GroupRank(b));
    case TMemberSortMethod::OperatorsThenGroup:
      order = Compare(OperatorRank(a), OperatorRank(b));
      return order != 0 ? order : Compare(GroupRank(a), GroupRank(b));
    case TMemberSortMethod::GroupThenOperators:
      order = Compare(GroupRank(a), GroupRank(b));
      return order != 0 ? order : Compare(OperatorRank(a), OperatorRank(b));
    default: return 0;
  }
}

int CompareDetail(const TMember& a, const TMember& b, int column) {
  // Nick falls through to 0 here as well, so the detail Nick column sorts by the nick tie-break
  // alone.
  switch (static_cast<TDetailSortColumn>(column)) {
    case TDetailSortColumn::Status: return Compare(OperatorRank(a), OperatorRank(b));
    case TDetailSortColumn::User: return CompareNoCase(a.user, b.user);
    case TDetailSortColumn::Host: return CompareNoCase(a.host, b.host);
    case TDetailSortColumn::Info2: return CompareNoCase(a.info2, b.info2);
    case TDetailSortColumn::Info1: return CompareNoCase(a.info1, b.info1);
    default: return 0;
  }
}

}  // namespace

int MemberIcon(const TMember& member) { return member.is_operator ? 2 : (member.has_voice ? 1 : 0); }

TMemberGroup ClassifyMember(const TMember& member, const TMemberGroupSource& source) {
  // This compares exactly, case included, with the current nick; a nick that differs only in
  // letter case goes on to the mask checks.
  if (member.nick == source.CurrentNick()) return {kMemberGroupSelf, -1};
  std::string address = UserAddress(member.nick, member.user, member.host);
  // Self masks are checked before the user groups, so a member who matches both goes into the self
  // group.
  if (MatchesAnyMask(source.SelfMasks(), address)) return {kMemberGroupSelf, -1};
  const auto& groups = source.UserGroups();
  // The first matching group wins: a member whose address matches groups 2 and 4 gets index 1.
  for (int index = 0; index < kUserGroupCount; ++index) {
    if (MatchesAnyMask(groups[index].masks, address)) return {kMemberGroupUser, index};
  }
  return {};
}

bool TMemberLess::operator()(const TMember* a, const TMember* b) const {
  // The view decides whether key is read as a panel sort method or as a detail column.
  int order = view == TMemberView::Panel ? ComparePanel(*a, *b, key) : CompareDetail(*a, *b, key);
  if (order == 0) order = CompareNoCase(a->nick, b->nick);
  // Nicks that differ only in letter case share a key, so no two members
  // get this far; the byte order keeps the ordering strict regardless.
  return order != 0 ? order < 0 : a->nick < b->nick;
}

int TMemberOrder::Insert(const TMember* member) {
  // upper_bound puts the new member after any that compare equal, though the nick tie-break leaves
  // none. The returned row is where observers insert it.
  auto row = std::upper_bound(rows_.begin(), rows_.end(), member, less_) - rows_.begin();
  rows_.insert(rows_.begin() + row, member);
  return static_cast<int>(row);
}

int TMemberOrder::RowOf(const TMember* member) const {
  // The ordering is strict, so lower_bound lands on the member itself when it is present under its
  // current keys; if another pointer sits there, the result is -1.
  auto place = std::lower_bound(rows_.begin(), rows_.end(), member, less_);
  return place != rows_.end() && *place == member ? static_cast<int>(place - rows_.begin()) : -1;
}

void TMemberOrder::EraseAt(int row) { rows_.erase(rows_.begin() + row); }

// Only the member at row can be out of place, so one binary search over the side it moves toward
// and one rotate suffice. Example: in [a, c, d, b] where b now sorts before c, place is row 1 and
// the rotate gives [a, b, c, d], so the result is 1.
int TMemberOrder::Settle(int row) {
  auto begin = rows_.begin();
  auto current = begin + row;
  const TMember* member = *current;
  if (current != begin && less_(member, *(current - 1))) {
    auto place = std::upper_bound(begin, current, member, less_);
    std::rotate(place, current, current + 1);
    return static_cast<int>(place - begin);
  }
  // Moving down, rotating shifts the rows in between up by one, so the new row is place minus 1.
  // Example: in [b, c, d] where b now sorts after d, place is 3, the order becomes [c, d, b] and
  // the result is 2.
  if (current + 1 != rows_.end() && less_(*(current + 1), member)) {
    auto place = std::lower_bound(current + 1, rows_.end(), member, less_);
    std::rotate(current, current + 1, place);
    return static_cast<int>(place - begin) - 1;
  }
  return row;
}

void TMemberOrder::Sort(TMemberLess less) {
  // Replaces the ordering and sorts everything again; callers then announce a resort instead of
  // row moves.
  less_ = less;
  std::sort(rows_.begin(), rows_.end(), less_);
}

TMemberList::TMemberList(const TMemberGroupSource* groups) : groups_(groups) {}

template <class Change>
TMemberList::TMove TMemberList::ChangeMember(TMember& member, Change change) {
  // Rows must be found before change runs, while the orders still match the member's old keys;
  // Settle then starts from those rows in each order separately.
  TRows before = RowsOf(member);
  change(member);
  ComputeGroup(member);
  TRows after{panel_.Settle(before.panel), detail_.Settle(before.detail)};
  return {before, after};
}

template <class Notify>
void TMemberList::NotifyAll(Notify notify) {
  // Observers are called in the order they were added, and In gives each one the row for its own
  // view.
  for (const TObserverEntry& entry : observers_) notify(*entry.observer, entry.view);
}

void TMemberList::AddMember(const TMember& member, bool merge) {
  // Nicks that are equal after IrcUpper folding share one key, so they are one member.
  std::string key = IrcUpper(member.nick);
  auto entry = members_.find(key);
  if (entry == members_.end()) {
    // Both orders store the address of the map element, not of the caller's member, which is
    // copied in.
    TMember& added = members_.emplace(std::move(key), member).first->second;
    ComputeGroup(added);
    // The group is computed before insertion because the panel order may sort by it.
    TRows rows{panel_.Insert(&added), detail_.Insert(&added)};
    NotifyAll([&](TMemberListObserver& observer, TMemberView view) {
      observer.OnMemberAdded(added, rows.In(view));
    });
    return;
  }
  TMember& existing = entry->second;
  // Without merge, account, away, the mode flags and the info fields keep their stored values;
  // with merge the whole record is replaced, group included, and ChangeMember recomputes the group
  // right after.
  TMove move = ChangeMember(existing, [&](TMember& stored) {
    if (merge) {
      stored = member;
      return;
    }
    stored.nick = member.nick;
    if (!member.user.empty()) stored.user = member.user;
    if (!member.host.empty()) stored.host = member.host;
  });
  NotifyChanged(existing, move);
}

bool TMemberList::UpdateMember(std::string_view nick, std::string_view user, std::string_view host) {
  TMember* member = Find(nick);
  if (!member) return false;
  // If the stored nick, user and host already match exactly, nothing is reordered or announced,
  // and false tells the caller not to check the member again.
  if (member->nick == nick && member->user == user && member->host == host) return false;
  if (user.empty() && host.empty()) return false;
  TMove move = ChangeMember(*member, [&](TMember& stored) {
    if (!user.empty()) stored.user = user;
    if (!host.empty()) stored.host = host;
  });
  NotifyChanged(*member, move);
  return true;
}

void TMemberList::RemoveMember(std::string_view nick) {
  auto entry = members_.find(IrcUpper(nick));
  if (entry != members_.end()) Remove(entry);
}

void TMemberList::RenameMember(std::string_view old_nick, std::string_view given_nick) {
  // A copy: the given text may belong to the member removed below.
  std::string new_nick(given_nick);
  std::string old_key = IrcUpper(old_nick);
  std::string new_key = IrcUpper(new_nick);
  auto entry = members_.find(old_key);
  if (entry == members_.end()) return;
  // If another member already holds the new key, it is removed first and gets its own removal
  // notice before the rename is announced.
  if (new_key != old_key) {
    auto holder = members_.find(new_key);
    if (holder != members_.end()) Remove(holder);
  }
  TMember& member = entry->second;
  // Copied because the change overwrites member.nick, while observers are given the old nick.
  std::string previous_nick = member.nick;
  TMove move = ChangeMember(member, [&](TMember& stored) { stored.nick = new_nick; });
  if (new_key != old_key) {
    // Extracting the node re-keys it without moving the TMember, so the pointers in both orders
    // stay valid; a rename that changes only letter case keeps its key and skips this.
    auto node = members_.extract(old_key);
    node.key() = new_key;
    members_.insert(std::move(node));
  }
  NotifyAll([&](TMemberListObserver& observer, TMemberView view) {
    observer.OnMemberRenamed(member, previous_nick, move.before.In(view), move.after.In(view));
  });
}

void TMemberList::SetMemberFacts(std::string_view nick, const TMemberFacts& facts) {
  TMember* member = Find(nick);
  if (!member) return;
  // The facts are applied to a copy first, so a record that ends up unchanged skips the reorder
  // and the notice.
  TMember changed = *member;
  if (facts.account) changed.account = *facts.account;
  if (facts.away) changed.away = *facts.away;
  if (facts.real_name) changed.info2 = *facts.real_name;
  if (changed == *member) return;
  // The copy carries the old group, which ChangeMember recomputes after the assignment.
  TMove move = ChangeMember(*member, [&](TMember& stored) { stored = std::move(changed); });
  NotifyChanged(*member, move);
}

void TMemberList::SetMemberMode(std::string_view nick, char letter, bool value) {
  TMember* member = Find(nick);
  // Unknown nicks and any letter other than "o" or "v" are ignored.
  if (!member || (letter != 'o' && letter != 'v')) return;
  TMove move = ChangeMember(*member, [&](TMember& stored) {
    (letter == 'o' ? stored.is_operator : stored.has_voice) = value;
  });
  NotifyChanged(*member, move);
}

const TMember* TMemberList::FindMember(std::string_view nick) const {
  auto entry = members_.find(IrcUpper(nick));
  return entry != members_.end() ? &entry->second : nullptr;
}

void TMemberList::ClearMembers() {
  // The orders are emptied before the map, so they never hold pointers to destroyed members;
  // observers get one cleared notice instead of a removal for each member.
  panel_.Clear();
  detail_.Clear();
  members_.clear();
  NotifyAll([](TMemberListObserver& observer, TMemberView) { observer.OnMembersCleared(); });
}

void TMemberList::SetSortMethod(TMemberSortMethod method) {
  // Only the panel order is rebuilt; the detail order and its observers are left alone.
  panel_.Sort({TMemberView::Panel, static_cast<int>(method)});
  NotifyResorted(TMemberView::Panel);
}

void TMemberList::SetDetailSortColumn(TDetailSortColumn column) {
  detail_.Sort({TMemberView::Detail, static_cast<int>(column)});
  NotifyResorted(TMemberView::Detail);
}

void TMemberList::RecomputeGroups() {
  for (auto& [key, member] : members_) ComputeGroup(member);
  // Only the panel is sorted again, because only panel keys read the group; detail observers are
  // told of a resort all the same.
  panel_.Sort(panel_.Less());
  NotifyResorted(TMemberView::Panel);
  NotifyResorted(TMemberView::Detail);
}

void TMemberList::AddObserver(TMemberListObserver* observer, TMemberView view) {
  observers_.push_back({observer, view});
}

void TMemberList::RemoveObserver(TMemberListObserver* observer) {
  // Removes every entry for this observer, whichever view it was added for.
  std::erase_if(observers_, [&](const TObserverEntry& entry) { return entry.observer == observer; });
}

TMember* TMemberList::Find(std::string_view nick) {
  auto entry = members_.find(IrcUpper(nick));
  return entry != members_.end() ? &entry->second : nullptr;
}

void TMemberList::ComputeGroup(TMember& member) const {
  // Without a source, every member gets group none and index -1.
  TMemberGroup group = groups_ ? ClassifyMember(member, *groups_) : TMemberGroup{};
  member.group = group.group;
  member.group_index = group.index;
}

TMemberList::TRows TMemberList::RowsOf(const TMember& member) const {
  return {panel_.RowOf(&member), detail_.RowOf(&member)};
}

void TMemberList::Remove(std::unordered_map<std::string, TMember>::iterator entry) {
  const TMember& member = entry->second;
  // Rows are looked up while the member still has the keys it was placed with. Observers see the
  // member after it has left both orders but before the map destroys it.
  TRows rows = RowsOf(member);
  panel_.EraseAt(rows.panel);
  detail_.EraseAt(rows.detail);
  NotifyAll([&](TMemberListObserver& observer, TMemberView view) {
    observer.OnMemberRemoved(member, rows.In(view));
  });
  members_.erase(entry);
}

void TMemberList::NotifyChanged(const TMember& member, TMove move) {
  NotifyAll([&](TMemberListObserver& observer, TMemberView view) {
    observer.OnMemberChanged(member, move.before.In(view), move.after.In(view));
  });
}

void TMemberList::NotifyResorted(TMemberView resorted) {
  NotifyAll([&](TMemberListObserver& observer, TMemberView view) {
    // Only observers of the resorted view are told.
    if (view == resorted) observer.OnMembersResorted();
  });
}

}  // namespace zeph
