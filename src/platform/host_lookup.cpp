#include "platform/host_lookup.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/net_stand_ins.h"
#include "platform/socket_api.h"

namespace zeph {

// Shared by the loop and the lookup thread. The loop marks it cancelled;
// the thread posts its answer only while it is not, so a late answer never
// reaches an owner that has moved on or gone.
struct THostLookup::TPending {
  std::mutex mutex;
  bool cancelled = false;
  Done done;
};

namespace {

bool SystemLookUp(const std::string& host, net::TNetAddress* address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answer = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &answer) != 0 || answer == nullptr) return false;
  const addrinfo* chosen = nullptr;
  for (const addrinfo* a = answer; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      chosen = a;
      break;
    }
    if (a->ai_family == AF_INET6 && chosen == nullptr) chosen = a;
  }
  bool ok = false;
  if (chosen != nullptr && chosen->ai_family == AF_INET) {
    uint32_t v = reinterpret_cast<const sockaddr_in*>(chosen->ai_addr)->sin_addr.s_addr;
    *address = net::TNetAddress::FromIpv4(v);
    ok = v != 0;
  } else if (chosen != nullptr) {
    address->family = AF_INET6;
    std::memcpy(address->bytes, &reinterpret_cast<const sockaddr_in6*>(chosen->ai_addr)->sin6_addr, 16);
    ok = true;
  }
  freeaddrinfo(answer);
  return ok;
}

std::atomic<THostLookupFunction> look_up{&SystemLookUp};
std::atomic<bool> look_up_at_once{false};

}  // namespace

void SetHostLookupFunction(THostLookupFunction lookup) {
  look_up = lookup ? lookup : &SystemLookUp;
  look_up_at_once = false;
}

void SetImmediateHostLookupFunction(THostLookupFunction lookup) {
  SetHostLookupFunction(lookup);
  look_up_at_once = lookup != nullptr;
}

bool THostLookup::Start(const std::string& host, Done done) {
  Cancel();
  auto pending = std::make_shared<TPending>();
  pending->done = std::move(done);
  IEventLoop* loop = &loop_;
  // Runs where the lookup ran; `this` is touched only on the loop's thread,
  // and only while the lookup is not cancelled.
  auto answer = [this, pending, loop](bool ok, const net::TNetAddress& address) {
    std::lock_guard lock(pending->mutex);
    if (pending->cancelled) return;
    // Not cancelled, so the owner is alive until the loop runs this.
    loop->Post([this, pending, ok, address] {
      {
        std::lock_guard lock(pending->mutex);
        if (pending->cancelled) return;
        pending->cancelled = true;  // delivered once
      }
      pending_.reset();
      Done deliver = std::move(pending->done);
      deliver(ok, address);
    });
  };
  THostLookupFunction function = look_up.load();
  if (look_up_at_once) {
    net::TNetAddress address;
    bool ok = function(host, &address);
    answer(ok, address);
  } else {
    try {
      std::thread([answer, function, host] {
        net::TNetAddress address;
        bool ok = function(host, &address);
        answer(ok, address);
      }).detach();
    } catch (const std::system_error&) {
      return false;
    }
  }
  pending_ = pending;
  return true;
}

void THostLookup::Cancel() {
  if (!pending_) return;
  Done dropped;
  {
    std::lock_guard lock(pending_->mutex);
    pending_->cancelled = true;
    // What the callback holds is let go now, not when the name service
    // gets round to answering, which may take seconds.
    dropped = std::move(pending_->done);
  }
  pending_.reset();
}

}  // namespace zeph
