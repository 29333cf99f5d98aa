#include "platform/trusted_roots.h"

namespace zeph {

// OpenSSL reads the system's certificate files and folder itself.
std::vector<std::string> SystemTrustedRoots() { return {}; }

}  // namespace zeph
