/*
 * Makes a log view over a line store, gives it the shared screen look and the log preferences, and
 * returns it. `parent` may be null, as it is for the console.
 */
#include "app/widgets/log_view_factory.h"

#include "display/widgets/log_view.h"
#include "settings/preferences.h"

namespace zeph {

QWidget* MakeLogView(TLineStore& lines, bool console, std::shared_ptr<const TScreenLook> look,
                     const TPreferences& prefs, QWidget* parent) {
  auto* view = new TLogView(lines, console, parent);
  view->SetLook(std::move(look));
  ApplyLogPreferences(*view, prefs);
  return view;
}

}  // namespace zeph
