#pragma once

#include <string>
#include <string_view>

namespace zeph {

// A wire line as the protocol log may show it: the server password of
// PASS, an operator password and every SASL payload become "****". The
// mechanism a login asks for, and the bare "+" and "*", stay readable.
std::string HideSecrets(std::string_view line);

}  // namespace zeph
