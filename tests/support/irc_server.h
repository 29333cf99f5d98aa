#pragma once

#include <string>

#include "settings/server_config.h"

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"

namespace zeph::test {

// A server entry for 127.0.0.1:port that logs in as nick, with nick as user
// name and "Test " and the nick as real name.
TServerConfig LoopbackUnitConfig(const std::string& nick, int port);

// A real IRC server (Debian's ngircd) on 127.0.0.1 and a port of its own.
class TIrcServer {
 public:
  // False when ngircd is missing or did not come up; Error() says why.
  // With a certificate it also speaks TLS, on TlsPort().
  bool Start(const TCertificateFiles* tls = nullptr);
  int Port() const { return port_; }
  int TlsPort() const { return tls_port_; }
  const std::string& Error() const { return error_; }
  void Stop() { process_.Stop(); }
  // A server entry that logs in here as nick (LoopbackUnitConfig).
  TServerConfig UnitConfig(const std::string& nick) const { return LoopbackUnitConfig(nick, port_); }

 private:
  TTempDir dir_;
  TChildProcess process_;
  int port_ = 0;
  int tls_port_ = 0;
  std::string error_;
};

}  // namespace zeph::test
