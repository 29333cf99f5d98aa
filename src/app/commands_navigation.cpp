// The keys of the input line and the search box that move about the tree:
// walks from node to node, the n-th target of the unit, and moving the
// selected node among its siblings.
#include "app/command_parts.h"
#include "app/command_window.h"
#include "app/keyboard_navigation.h"
#include "engine/world.h"

namespace zeph {
namespace {

// The predicate holds the context's window by reference, so it must not outlive the call it is
// handed to; the walk helpers ask it whether a unit is expanded in that window.
TIsExpanded ExpandedIn(const TCommandContext& c) {
  return [&window = c.window](TNodeId unit) { return window.IsExpanded(unit); };
}

// Enabled only when FindByWalk finds a node (a non-null first of its pair) with the same kind,
// step and expansion test the run would use, so the menu state and the key agree; kStep is 1 for
// the next entries of the table and -1 for the previous ones.
template <TWalkKind kKind, int kStep>
TCommandState WalkState(const TCommandContext& c) {
  return Enabled(FindByWalk(c.world, ExpandedIn(c), kKind, kStep).first != nullptr);
}

// Gets the same arguments as WalkState, so once the state is enabled the walk meets the node that
// state found.
template <TWalkKind kKind, int kStep>
void Walk(TCommandContext& c) {
  SelectByWalk(c.world, ExpandedIn(c), kKind, kStep);
}

// The number is fixed per command by the template argument: select0 to select9 sit on Ctrl with
// the digit, select10 to select19 on Ctrl+Alt with the last digit, so select13 is Ctrl+Alt+3.
template <int kNumber>
TCommandState SelectNumberState(const TCommandContext& c) {
  return Enabled(CanSelectTargetNumber(c.world, kNumber));
}

template <int kNumber>
void SelectNumber(TCommandContext& c) {
  SelectTargetNumber(c.world, kNumber);
}

// kStep -1 is moveup and 1 is movedown; the state asks CanMoveSelectedNode with the same step the
// run passes on.
template <int kStep>
TCommandState MoveState(const TCommandContext& c) {
  return Enabled(CanMoveSelectedNode(c.world, kStep));
}

template <int kStep>
void Move(TCommandContext& c) {
  MoveSelectedNode(c.world, kStep);
}

using W = TWalkKind;

// input_keys may list several keys parted by spaces, all running one command, as "Ctrl+Tab
// Ctrl+Down Alt+]" for nextactive; each next and previous pair differs only in the sign of the
// step.
constexpr TCommand kCommands[] = {
    {.name = "nextactive", .input_keys = "Ctrl+Tab Ctrl+Down Alt+]", .by_name = false,
     .state = WalkState<W::ActiveTarget, 1>, .run = Walk<W::ActiveTarget, 1>},
    {.name = "previousactive", .input_keys = "Ctrl+Shift+Tab Ctrl+Shift+Backtab Ctrl+Up Alt+[", .by_name = false,
     .state = WalkState<W::ActiveTarget, -1>, .run = Walk<W::ActiveTarget, -1>},
    {.name = "nextloggedinunit", .input_keys = "Ctrl+Right Ctrl+]", .by_name = false,
     .state = WalkState<W::LoggedInUnit, 1>, .run = Walk<W::LoggedInUnit, 1>},
    {.name = "previousloggedinunit", .input_keys = "Ctrl+Left Ctrl+[", .by_name = false,
     .state = WalkState<W::LoggedInUnit, -1>, .run = Walk<W::LoggedInUnit, -1>},
    {.name = "nextnode", .input_keys = "Alt+Down", .by_name = false, .state = WalkState<W::AnyNode, 1>,
     .run = Walk<W::AnyNode, 1>},
    {.name = "previousnode", .input_keys = "Alt+Up", .by_name = false, .state = WalkState<W::AnyNode, -1>,
     .run = Walk<W::AnyNode, -1>},
    {.name = "nextunit", .input_keys = "Alt+Right", .by_name = false, .state = WalkState<W::Unit, 1>,
     .run = Walk<W::Unit, 1>},
    {.name = "previousunit", .input_keys = "Alt+Left", .by_name = false, .state = WalkState<W::Unit, -1>,
     .run = Walk<W::Unit, -1>},
    {.name = "nextunread", .input_keys = "Ctrl+Space", .by_name = false, .state = WalkState<W::Unread, 1>,
     .run = Walk<W::Unread, 1>},
    {.name = "previousunread", .input_keys = "Ctrl+Shift+Space", .by_name = false,
     .state = WalkState<W::Unread, -1>, .run = Walk<W::Unread, -1>},
    {.name = "moveup", .input_keys = "Ctrl+Alt+Up", .by_name = false, .state = MoveState<-1>, .run = Move<-1>},
    {.name = "movedown", .input_keys = "Ctrl+Alt+Down", .by_name = false, .state = MoveState<1>, .run = Move<1>},
    {.name = "select0", .input_keys = "Ctrl+0", .by_name = false, .state = SelectNumberState<0>,
     .run = SelectNumber<0>},
    {.name = "select1", .input_keys = "Ctrl+1", .by_name = false, .state = SelectNumberState<1>,
     .run = SelectNumber<1>},
    {.name = "select2", .input_keys = "Ctrl+2", .by_name = false, .state = SelectNumberState<2>,
     .run = SelectNumber<2>},
    {.name = "select3", .input_keys = "Ctrl+3", .by_name = false, .state = SelectNumberState<3>,
     .run = SelectNumber<3>},
    {.name = "select4", .input_keys = "Ctrl+4", .by_name = false, .state = SelectNumberState<4>,
     .run = SelectNumber<4>},
    {.name = "select5", .input_keys = "Ctrl+5", .by_name = false, .state = SelectNumberState<5>,
     .run = SelectNumber<5>},
    {.name = "select6", .input_keys = "Ctrl+6", .by_name = false, .state = SelectNumberState<6>,
     .run = SelectNumber<6>},
    {.name = "select7", .input_keys = "Ctrl+7", .by_name = false, .state = SelectNumberState<7>,
     .run = SelectNumber<7>},
    {.name = "select8", .input_keys = "Ctrl+8", .by_name = false, .state = SelectNumberState<8>,
     .run = SelectNumber<8>},
    {.name = "select9", .input_keys = "Ctrl+9", .by_name = false, .state = SelectNumberState<9>,
     .run = SelectNumber<9>},
    {.name = "select10", .input_keys = "Ctrl+Alt+0", .by_name = false, .state = SelectNumberState<10>,
     .run = SelectNumber<10>},
    {.name = "select11", .input_keys = "Ctrl+Alt+1", .by_name = false, .state = SelectNumberState<11>,
     .run = SelectNumber<11>},
    {.name = "select12", .input_keys = "Ctrl+Alt+2", .by_name = false, .state = SelectNumberState<12>,
     .run = SelectNumber<12>},
    {.name = "select13", .input_keys = "Ctrl+Alt+3", .by_name = false, .state = SelectNumberState<13>,
     .run = SelectNumber<13>},
    {.name = "select14", .input_keys = "Ctrl+Alt+4", .by_name = false, .state = SelectNumberState<14>,
     .run = SelectNumber<14>},
    {.name = "select15", .input_keys = "Ctrl+Alt+5", .by_name = false, .state = SelectNumberState<15>,
     .run = SelectNumber<15>},
    {.name = "select16", .input_keys = "Ctrl+Alt+6", .by_name = false, .state = SelectNumberState<16>,
     .run = SelectNumber<16>},
    {.name = "select17", .input_keys = "Ctrl+Alt+7", .by_name = false, .state = SelectNumberState<17>,
     .run = SelectNumber<17>},
    {.name = "select18", .input_keys = "Ctrl+Alt+8", .by_name = false, .state = SelectNumberState<18>,
     .run = SelectNumber<18>},
    {.name = "select19", .input_keys = "Ctrl+Alt+9", .by_name = false, .state = SelectNumberState<19>,
     .run = SelectNumber<19>},
};

}  // namespace

// kCommands is a namespace-scope constexpr array, so the returned span stays valid for the whole
// run of the program.
std::span<const TCommand> NavigationCommands() { return kCommands; }

}  // namespace zeph
