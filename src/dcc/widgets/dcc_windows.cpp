/*
 * Owns the single DCC window, which Made creates on first need and gives the stored layout. The
 * window is then shown, raised, alerted or closed as the service and the transfers request. For
 * its lifetime this object is the service's chat prompt, through prompter_, and an observer of the
 * manager.
 */
#include "dcc/widgets/dcc_windows.h"

#include <QApplication>

#include "engine/world.h"

namespace zeph {

TDccWindows::TDccWindows(TDccService& dcc, TWindowLayout& layout) : dcc_(dcc), prompter_(dcc), layout_(layout) {
  dcc_.SetChatPrompt(&prompter_);
  dcc_.Manager().AddObserver(this);
}

TDccWindows::~TDccWindows() {
  dcc_.Manager().RemoveObserver(this);
  dcc_.SetChatPrompt(nullptr);
  // The window is created without a parent, so it is deleted here.
  delete window_.data();
}

TDccWindow& TDccWindows::Made() {
  if (!window_) {
    window_ = new TDccWindow(dcc_.Manager(), dcc_.World().Preferences());
    window_->ApplyLayout(layout_);
  }
  return *window_;
}

void TDccWindows::Show() {
  TDccWindow& window = Made();
  window.showNormal();
  window.raise();
  window.activateWindow();
}

void TDccWindows::SendFiles(TUnit& unit, const std::string& nick, const QStringList& paths) {
  for (const QString& path : paths) dcc_.OfferFile(unit, nick, std::filesystem::path(path.toStdString()));
}

void TDccWindows::StoreLayout() {
  if (window_) window_->StoreLayout(layout_);
}

// show_minimised only brings up a closed window minimised; otherwise a hidden or minimised window
// is restored. Activation or blinking then applies only to a visible window, and blinking only
// when it is not already active.
void TDccWindows::WindowRequested(const TFileOfferReaction& request) {
  if (request.show_window) {
    TDccWindow& window = Made();
    // An automatic receive shows a closed window minimised and leaves a
    // minimised one where it is.
    if (request.show_minimised) {
      if (!window.isVisible()) window.showMinimized();
    } else if (!window.isVisible() || window.isMinimized()) {
      window.showNormal();
    }
  }
  if (!window_ || !window_->isVisible()) return;
  if (request.activate_window) {
    window_->raise();
    window_->activateWindow();
  } else if (request.blink_window && !window_->isActiveWindow()) {
    QApplication::alert(window_);
  }
}

void TDccWindows::CloseRequested() {
  if (window_) {
    // The layout is saved before closing, so it holds the last geometry.
    window_->StoreLayout(layout_);
    window_->close();
  }
}

}  // namespace zeph
