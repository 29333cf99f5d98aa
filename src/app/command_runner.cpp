/*
 * Builds a command context from the application, its world, the installed window and asker, and a
 * selection, then uses it to query a command's state or to run the command. Macros reach commands
 * by name through RunCommand, which first moves the selection to their unit.
 */
#include "app/command_runner.h"

#include "app/application.h"
#include "app/command_registry.h"

namespace zeph {

TCommandContext TCommandRunner::ContextFor(TSelectionIds ids, std::vector<std::string> nicks) const {
  return TCommandContext{app_, app_.World(), *window_, *asker_, ids, std::move(nicks)};
}

TCommandState TCommandRunner::StateOf(const TCommand& command, TSelectionIds ids,
                                      const std::vector<std::string>& nicks) const {
  return command.state(ContextFor(ids, nicks));
}

bool TCommandRunner::Run(const TCommand& command, TSelectionIds ids, std::vector<std::string> nicks) {
  TCommandContext context = ContextFor(ids, std::move(nicks));
  // The state is taken from the same context that run receives, so a disabled command never runs.
  if (!command.state(context).enabled) return false;
  command.run(context);
  return true;
}

bool TCommandRunner::Run(const TCommand& command) { return Run(command, SelectedIds(app_.World())); }

bool TCommandRunner::IsCommand(std::string_view name) const { return FindCommand(name) != nullptr; }

void TCommandRunner::RunCommand(TUnit& unit, std::string_view name) {
  const TCommand* command = FindCommand(name);
  if (!command) return;
  TWorld& world = app_.World();
  // The selection is kept when its unit is already this one, for example when one of its channels
  // is selected. Otherwise the unit is selected with no target.
  if (UnitOf(world, SelectedIds(world)) != &unit) world.Select(&unit, nullptr);
  Run(*command);
}

}  // namespace zeph
