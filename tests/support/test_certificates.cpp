#include "support/test_certificates.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/child_process.h"

namespace zeph::test {
namespace {

// Runs a shell command line; what it prints goes to `output`, its errors to
// `log`.
bool Run(const std::string& command, const std::string& log, const std::string& output = "/dev/null") {
  return std::system((command + " >" + output + " 2>>" + log).c_str()) == 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

const TTestCertificates* TTestCertificates::Get(std::string* why) {
  static std::string failure;
  static std::unique_ptr<TTestCertificates> made = [] {
    auto certificates = std::make_unique<TTestCertificates>();
    if (!certificates->Make(&failure)) certificates.reset();
    return certificates;
  }();
  if (!made && why) *why = failure;
  return made.get();
}

bool TTestCertificates::Make(std::string* why) {
  std::string openssl = FindProgram("openssl");
  if (openssl.empty()) {
    *why = "the openssl command is not installed";
    return false;
  }
  const std::string log = dir_.File("openssl.log");
  authority = dir_.File("ca.pem");
  std::string ca_key = dir_.File("ca.key");
  bool ok = Run(openssl + " req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3 -subj "
                          "'/CN=Zephlora Test CA' -keyout " + ca_key + " -out " + authority,
                log);
  ok = ok && Issue("server", "/CN=irc.test", "DNS:irc.test,IP:127.0.0.1", false, &server, why);
  ok = ok && Issue("renewed", "/CN=irc.test", "DNS:irc.test,IP:127.0.0.1", false, &renewed, why);
  ok = ok && Issue("self", "/CN=irc.test/O=Zephlora bouncer", "DNS:irc.test,IP:127.0.0.1", true, &self_signed, why);
  ok = ok && Issue("elsewhere", "/CN=elsewhere.test", "DNS:elsewhere.test", false, &elsewhere, why);
  ok = ok && Issue("client", "/CN=alice", "DNS:alice.test", false, &client, why);
  if (!ok) {
    if (why->empty()) *why = "openssl failed: " + ReadText(log);
    return false;
  }
  client_pem = dir_.File("client-both.pem");
  std::ofstream(client_pem, std::ios::binary) << ReadText(client.certificate) << ReadText(client.key);
  return true;
}

bool TTestCertificates::Issue(const std::string& name, const std::string& subject, const std::string& names,
                              bool self_signed, TCertificateFiles* files, std::string* why) {
  const std::string openssl = FindProgram("openssl");
  const std::string log = dir_.File("openssl.log");
  files->certificate = dir_.File(name + ".pem");
  files->key = dir_.File(name + ".key");
  std::string extensions = dir_.File(name + ".ext");
  std::ofstream(extensions) << "subjectAltName=" << names << "\n";
  std::string request = dir_.File(name + ".csr");
  bool ok = Run(openssl + " req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '" + subject +
                    "' -keyout " + files->key + " -out " + request,
                log);
  std::string signer = self_signed ? " -signkey " + files->key : " -CA " + authority + " -CAkey " + dir_.File("ca.key") +
                                                                     " -CAcreateserial";
  ok = ok && Run(openssl + " x509 -req -days 3 -in " + request + signer + " -extfile " + extensions + " -out " +
                     files->certificate,
                 log);
  std::string fingerprint_file = dir_.File(name + ".fp");
  ok = ok && Run(openssl + " x509 -noout -fingerprint -sha256 -in " + files->certificate, log, fingerprint_file);
  if (!ok) return false;
  std::string line = ReadText(fingerprint_file);
  size_t equals = line.find('=');
  files->fingerprint = equals == std::string::npos ? std::string() : line.substr(equals + 1, 95);
  if (files->fingerprint.size() != 95) {
    *why = "openssl printed no fingerprint: " + line;
    return false;
  }
  return true;
}

}  // namespace zeph::test
