#pragma once

#include <span>
#include <string_view>

#include "app/command.h"

// Every command of the program, in the order of the menus that offer them.
namespace zeph {

std::span<const TCommand> Commands();
// The command a name runs (macros, popup menus), the name in any letter
// case and any of its aliases; null for names that run none.
const TCommand* FindCommand(std::string_view name);
// A command by its own name, whether or not the name runs it; for the
// window's items and tests.
const TCommand* CommandNamed(std::string_view name);

// A menu's title (UTF-8), and the menu that holds it as a submenu (kNone
// for a menu of its own).
std::string_view MenuTitle(TCommandMenu menu);
TCommandMenu ParentMenu(TCommandMenu menu);

}  // namespace zeph
