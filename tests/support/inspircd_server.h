#pragma once

#include <string>

#include "settings/server_config.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"

namespace zeph::test {

// A real IRCv3 server (Debian's InspIRCd 3) on 127.0.0.1 with TLS, CAP,
// cap-notify, STS, SASL and the capabilities that change what a client
// shows (server-time, echo-message, batch, msgid, account-tag, chghost,
// invite-notify, multi-prefix, userhost-in-names, setname), and on demand real services (Debian's
// atheme-services) linked to it, which hold the account kAccount with the
// password kPassword and the client test certificate's fingerprint.
class TInspircdServer {
 public:
  static constexpr const char* kAccount = "alice";
  static constexpr const char* kPassword = "secretpw";
  static constexpr int kStsDuration = 600;

  // False when a program is missing or did not come up; Error() says why.
  bool Start(const TTestCertificates& certificates, bool with_services);
  int Port() const { return port_; }
  int TlsPort() const { return tls_port_; }
  const std::string& Error() const { return error_; }
  // An entry that logs in as nick over TLS, trusting the server by the
  // private authority of the test certificates.
  TServerConfig UnitConfig(const std::string& nick) const;

 private:
  bool StartServices(const TTestCertificates& certificates);

  TTempDir dir_;
  TChildProcess ircd_;
  TChildProcess services_;
  int port_ = 0;
  int tls_port_ = 0;
  int link_port_ = 0;
  std::string error_;
};

}  // namespace zeph::test
