// The view settings and the preferences reach the console, every log view
// and member list already open, the history windows, the server tree, the
// input line and the member information windows as soon as they are
// announced; views made later take them when they are made.
#include <QListView>
#include <QTreeView>

#include "app/application.h"
#include "app/widgets/main_frame.h"
#include "app/widgets/member_list_model.h"
#include "app/widgets/server_tree_model.h"
#include "display/widgets/history_window.h"
#include "display/widgets/screen_look.h"
#include "engine/widgets/member_info_window.h"
#include "platform/qt/global_hot_key.h"

namespace zeph {

void CMainFrame::ApplyLook() {
  look_whole_line_ = world_.Preferences().WholeLine;
  look_ = ApplyViewSettings(app_.ViewSettings(), app_.ThemeFolders(), look_whole_line_);
  ForEachLogView([this](TLogView& view) { view.SetLook(look_); });
  for (auto& [id, list] : member_views_)
    if (list) ApplyListLook(*list, *look_);
  for (auto& [id, model] : member_models_) model->SetLook(look_);
  member_windows_->SetLook(look_);
  ApplyPaneLook();
}

void CMainFrame::ApplyPaneLook() {
  ApplyTreeLook(*tree_view_, *look_);
  tree_model_->SetLook(look_);
  ApplyEditLook(*input_, *look_);
}

void CMainFrame::FollowPreferences() {
  // WholeLine is part of the look.
  if (world_.Preferences().WholeLine != look_whole_line_) ApplyLook();
  ForEachLogView([this](TLogView& view) { ApplyLogPreferences(view, world_.Preferences()); });
  ArrangeSplitters();
  UpdateTrayVisibility();
  FollowHotKey();
  UpdateActions();
}

void CMainFrame::FollowHotKey() {
  const TPreferences& prefs = world_.Preferences();
  if (prefs.RestoreOnHotKey) {
    hot_key_->Register(prefs.RestoreHotKeyVCode, prefs.RestoreHotKeyModifiers);
  } else {
    hot_key_->Unregister();
  }
}

void CMainFrame::ForEachLogView(const std::function<void(TLogView&)>& action) {
  if (auto* console = qobject_cast<TLogView*>(console_)) action(*console);
  for (auto& [id, view] : log_views_)
    if (auto* log = qobject_cast<TLogView*>(view.data())) action(*log);
  for (THistoryWindow* window : {keyword_history_.data(), url_history_.data()})
    if (window) action(window->View());
}

}  // namespace zeph
