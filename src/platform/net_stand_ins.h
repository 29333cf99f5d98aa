#pragma once

#include <cstdint>

#include "platform/host_lookup.h"
#include "platform/net.h"

// Stand-ins for the system's connect and name lookup, for the fuzz targets:
// their units talk to a peer inside the same process, with no network stack
// between them, reach nothing else, and start no thread per input (each of
// those costs more than most inputs). Set them before any connection or
// lookup starts.
namespace zeph::net {

// Takes the place of connect under StartConnect; returns 0 or the error
// number as StartConnect does. nullptr restores the system's.
using TConnectFunction = int (*)(int fd, const TNetAddress& address, uint16_t port);
void SetConnectFunction(TConnectFunction connect);

}  // namespace zeph::net

namespace zeph {

// As SetHostLookupFunction, for a lookup that answers at once: it runs on
// the thread that starts the lookup, no lookup thread starts, and its
// answer still comes through the loop.
void SetImmediateHostLookupFunction(THostLookupFunction lookup);

}  // namespace zeph
