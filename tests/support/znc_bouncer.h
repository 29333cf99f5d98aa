#pragma once

#include <string>

#include "settings/server_config.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zeph::test {

// A real bouncer (Debian's ZNC) on 127.0.0.1 and a port of its own, in
// front of an IRC server on loopback: its user kUser is always on the
// server as kUser, in kChannel, and keeps what is said there for the
// client's next connection.
class TZncBouncer {
 public:
  static constexpr const char* kUser = "zuser";
  static constexpr const char* kChannel = "#z";

  // False when znc is missing or did not come up; Error() says why.
  bool Start(int irc_port);
  int Port() const { return port_; }
  const std::string& Error() const { return error_; }
  // An entry that logs in to the bouncer's user (PASS user/network:password).
  TServerConfig UnitConfig() const;

 private:
  TTempDir dir_;
  TChildProcess process_;
  int port_ = 0;
  std::string error_;
};

}  // namespace zeph::test
