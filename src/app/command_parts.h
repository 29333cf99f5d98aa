#pragma once

#include <span>

#include "app/command.h"

// The registry's parts, one per menu, in the order the menus show them;
// and the conditions their states share.
namespace zeph {

std::span<const TCommand> MainMenuCommands();
std::span<const TCommand> ServerCommands();
std::span<const TCommand> ChannelCommands();
std::span<const TCommand> EditCommands();
std::span<const TCommand> OptionCommands();
std::span<const TCommand> MemberCommands();
std::span<const TCommand> NavigationCommands();

TCommandState Enabled(bool on);
TCommandState Checked(bool enabled, bool checked);
TCommandState Always(const TCommandContext&);
TCommandState WithUnit(const TCommandContext& c);
TCommandState WithTarget(const TCommandContext& c);
TCommandState LoggedIn(const TCommandContext& c);
// A joined channel (not a talk or DCC chat) of a logged-in unit.
TCommandState ActiveChannel(const TCommandContext& c);
bool IsActiveChannel(const TCommandContext& c);

}  // namespace zeph
