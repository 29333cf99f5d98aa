#pragma once

#include <string>
#include <vector>

namespace zeph {

// The certificates of the authorities the system trusts, DER-encoded, for
// a TLS library that cannot read the system's own store: Windows keeps
// them in its ROOT certificate store. Empty where the TLS library finds
// them itself (the certificate files of POSIX systems).
std::vector<std::string> SystemTrustedRoots();

}  // namespace zeph
