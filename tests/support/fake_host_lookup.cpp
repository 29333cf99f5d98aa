#include "support/fake_host_lookup.h"

#include <string>

#include "platform/host_lookup.h"
#include "platform/net.h"

namespace zeph::test {
namespace {

bool FakeLookUp(const std::string& host, net::TNetAddress* address) {
  // The size check keeps a bare ".test" out: at least one character must come before the suffix.
  bool local = host == "localhost" || (host.size() > 5 && host.compare(host.size() - 5, 5, ".test") == 0);
  uint32_t loopback = 0;
  if (!local || !net::ParseIpv4("127.0.0.1", &loopback)) return false;
  *address = net::TNetAddress::FromIpv4(loopback);
  return true;
}

}  // namespace

void UseFakeHostLookup() { SetHostLookupFunction(&FakeLookUp); }

}  // namespace zeph::test
