#pragma once

#include "app/command.h"
#include "app/irc_link.h"
#include "engine/world.h"

namespace zeph {

// Carries out a link handed to the program. The first unit in tree order
// whose host and port are the link's takes it; without one, a new unit for
// the link's server is added after the user agrees, with the nickname of
// the selected unit (else the first, else one asked for). The unit becomes
// the selection and joins the link's channel: at once when logged in, else
// at its next login, connecting it when it is not.
void OpenIrcLink(TWorld& world, const TIrcLink& link, TCommandAsker& asker);

}  // namespace zeph
