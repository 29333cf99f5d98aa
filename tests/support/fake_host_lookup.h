#pragma once

namespace zeph::test {

// Name lookup without any query leaving the machine: "localhost" and names
// ending in ".test" are 127.0.0.1, everything else is unknown.
void UseFakeHostLookup();

}  // namespace zeph::test
