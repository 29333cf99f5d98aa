#pragma once

#include <string>
#include <vector>

#include <optional>

#include "app/command.h"
#include "app/command_window.h"
#include "engine/channel_mode.h"
#include "engine/world.h"

// The operations the commands and their dialogs end in, for the selection
// they were opened on: headless code and tests call them without a window.
namespace zeph {

// The away text a prompt offers: the last one used here, else the
// configured one, expanded.
std::string AwayTextOf(TUnit& unit);
// The nick dialog's list keeps every nick chosen there, the newest first;
// false when it held the nick already (nothing to save).
bool RememberNick(std::vector<std::string>& list, const std::string& nick);
// The talk with the nick, opened if there is none, becomes the selection.
void OpenTalk(TWorld& world, TUnit& unit, const std::string& nick);
// Copies the entry under a free name; the tree is saved.
TUnit* CopyServerEntry(TWorld& world, TUnit& unit);
// A joined channel is left with the part message first; the entry goes
// and the tree is saved.
void DeleteTarget(TWorld& world, TUnit& unit, TChannel& target);

// The mode dialog's answer: the MODE lines that turn the mode it showed
// into the edited one, so that a change someone made while it was open is
// not undone; nothing when they are equal, or when the channel was left or
// closed meanwhile.
void SendModeChange(TWorld& world, TSelectionIds ids, const TChannelMode& shown, const TChannelMode& edited);
// A CTCP ACTION to the channel, talk or DCC chat the prompt was opened on;
// nothing when it went away meanwhile.
void SendActionTo(TWorld& world, TSelectionIds ids, const std::string& text);

// The server property sheet's answer. A new entry (unit kNoNode) is added
// with the channel rows of its channel page; an existing one takes the
// edited settings and its unit the switches of the sheet, a new name when
// it is free, and the channel rows (entries added, edited and removed).
// The tree is saved.
void ApplyServerProperty(TWorld& world, TNodeId unit, TServerConfig config,
                         const std::vector<TChannelConfig>& channels);

// The channel dialog's answer: a new entry (channel kNoNode) is made and
// selected unless the unit has the name; an existing one takes the edited
// settings. The tree is saved.
void ApplyChannelProperty(TWorld& world, TNodeId unit, TNodeId channel, const TChannelConfig& config);

// The masks of a list for the selection it was opened on; nothing when the
// server or channel it belongs to is gone.
std::optional<std::vector<std::string>> MasksOf(const TWorld& world, TSelectionIds ids, TMaskList list);
// The edited list back where it came from; the tree is saved.
void StoreMasks(TWorld& world, TSelectionIds ids, TMaskList list, std::vector<std::string> masks);

}  // namespace zeph
