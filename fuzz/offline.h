#pragma once

#include <string>

#include "platform/net_stand_ins.h"

// Fuzz inputs carry host names (our own JOIN echo, GETADDRESS replies);
// none may ever be looked up for real: that would be slow and would send
// queries off the machine. The stand-in answers at once, so no input
// starts a thread.
inline const bool kFuzzOffline =
    (zeph::SetImmediateHostLookupFunction([](const std::string&, zeph::net::TNetAddress*) { return false; }), true);
