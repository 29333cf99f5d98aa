#pragma once

#include <string>


// The main window as macros reach it. Without a window (headless) every
// operation does nothing.
namespace zeph {

class TMacroWindow {
 public:
  virtual ~TMacroWindow() = default;
  // The text selected in the focused log view, else in the current one,
  // CR LF as blanks; empty when nothing is selected.
  virtual std::string SelectedText() const { return {}; }
  // "show", "minimize", "maximize", "flashtitle", "blinktitle",
  // "restoretitle" or "quit" (lower case).
  virtual void WindowCommand(const std::string& word) {}
};

}  // namespace zeph
