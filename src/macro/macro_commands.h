#pragma once

#include <string_view>

// The program's commands as macros and popup menus reach them: by name
// (the macro word "menu", popup items of the kind "Menu"). The commands
// themselves live above this layer; without them (engine tests) no name is
// known and nothing runs.
namespace zeph {

class TUnit;

class TMacroCommands {
 public:
  virtual ~TMacroCommands() = default;
  // Whether a name, in any letter case, names a command.
  virtual bool IsCommand(std::string_view name) const { return false; }
  // Runs the named command for the unit; an unknown name does nothing.
  virtual void RunCommand(TUnit& unit, std::string_view name) {}
};

}  // namespace zeph
