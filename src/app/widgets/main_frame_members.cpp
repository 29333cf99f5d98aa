// The member list's context menu: the registry's member commands for the
// chosen members, then the user's popup items. Every item finds its unit
// and channel again by id when chosen; the members are taken by nick.
#include <QAction>
#include <QListView>
#include <QMenu>

#include "app/application.h"
#include "app/widgets/main_frame.h"
#include "app/widgets/member_list_model.h"
#include "engine/channel.h"
#include "platform/qt/qt_text.h"

namespace zeph {
std::vector<std::string> CMainFrame::SelectedMembers(TNodeId channel) const {
  std::vector<std::string> nicks;
  auto view = member_views_.find(channel);
  auto model = member_models_.find(channel);
  if (view == member_views_.end() || !view->second || model == member_models_.end()) return nicks;
  for (const QModelIndex& index : view->second->selectionModel()->selectedRows())
    if (const TMember* member = model->second->MemberAt(index.row())) nicks.push_back(member->nick);
  return nicks;
}

void CMainFrame::ShowMemberMenu(TNodeId channel_id, const QPoint& screen) {
  TSelectionIds ids = SelectedIds(world_);
  if (ids.target != channel_id) return;
  ShowMemberMenuFor(ids, SelectedMembers(channel_id), screen);
}

// The same menu on a nick in a log: of the log's own channel, talk or
// unit, whichever is selected, and for a nick that has left as well; the
// items that need the member are then disabled, the others and the user's
// popup items stay.
void CMainFrame::ShowNickMenu(TLogView& view, QPoint screen) {
  for (const auto& [node, widget] : log_views_) {
    if (widget != &view) continue;
    if (std::optional<TSelectionIds> ids = IdsOfNode(world_, node)) ShowMemberMenuFor(*ids, {view.MenuText()}, screen);
    return;
  }
}

void CMainFrame::ShowMemberMenuFor(TSelectionIds ids, const std::vector<std::string>& nicks, const QPoint& screen) {
  if (nicks.empty()) return;
  QMenu menu(this);
  AddCommandMenu(&menu, TCommandMenu::kMember, ids, nicks);
  AddPopupItems(&menu, false, ids, nicks);
  menu.exec(screen);
}

}  // namespace zeph
