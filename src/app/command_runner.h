#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/command.h"
#include "app/command_window.h"
#include "macro/macro_commands.h"

// Runs the registry's commands for a selection: the window's items, the
// macro word "menu" and popup "Menu" items, headless or not. The window
// installs itself and its dialogs; without them the commands that need a
// window do nothing and every question is answered "no".
namespace zeph {

class TApplication;

class TCommandRunner final : public TMacroCommands {
 public:
  explicit TCommandRunner(TApplication& app) : app_(app) {}

  // Null restores the do-nothing window or asker.
  void SetWindow(TCommandWindow* window) { window_ = window ? window : &no_window_; }
  void SetAsker(TCommandAsker* asker) { asker_ = asker ? asker : &no_asker_; }

  TCommandContext ContextFor(TSelectionIds ids, std::vector<std::string> nicks = {}) const;
  TCommandState StateOf(const TCommand& command, TSelectionIds ids, const std::vector<std::string>& nicks = {}) const;
  // Runs the command when its state allows; false when it did not run.
  bool Run(const TCommand& command, TSelectionIds ids, std::vector<std::string> nicks = {});
  // For the current selection.
  bool Run(const TCommand& command);

  // TMacroCommands: a command by name for a unit. The unit becomes the
  // selection unless one of its channels already is.
  bool IsCommand(std::string_view name) const override;
  void RunCommand(TUnit& unit, std::string_view name) override;

 private:
  TApplication& app_;
  TCommandWindow no_window_;
  TCommandAsker no_asker_;
  TCommandWindow* window_ = &no_window_;
  TCommandAsker* asker_ = &no_asker_;
};

}  // namespace zeph
