/*
 * Starts an InspIRCd server on loopback for tests and can link atheme services to it that hold one
 * account. Start writes the server's configuration inside the command it hands to the process
 * runner, which passes in the plain client port and reports it in port_. The TLS client port and
 * the server link port are picked there and kept in members. StartServices then writes the
 * services' database and configuration against that link port and waits for the link. UnitConfig
 * points a unit at the TLS port. The link password, the services name and the fingerprint form
 * must agree across both configurations.
 */
#include "support/inspircd_server.h"

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/irc_server.h"
#include "support/loopback_peer.h"

namespace zeph::test {
namespace {

// The server's sendpass and recvpass and the services' uplink password all use this one value, so
// the link authenticates in both directions.
constexpr const char* kLinkPassword = "zephlora-link";

// The fingerprint the server sends the services for a client certificate:
// SHA-256 in lower-case hex without colons.
std::string ServicesFingerprint(const std::string& colon_hex) {
  std::string hex;
  for (char c : colon_hex) {
    // Colons are dropped and only A to F are lowered, which covers every letter of a hex digest;
    // for example "AB:0C:F1" becomes "ab0cf1".
    if (c != ':') hex.push_back(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
  }
  return hex;
}

// InspIRCd sometimes crashes as it is stopped; its core file would land in
// the working folder of the tests.
bool NoCoreFile() {
  // Setting both the soft and the hard limit to zero turns core dumps off for the process that
  // calls it; false means setrlimit failed.
  rlimit none{0, 0};
  return setrlimit(RLIMIT_CORE, &none) == 0;
}

}  // namespace

bool TInspircdServer::Start(const TTestCertificates& certificates, bool with_services) {
  std::string inspircd = FindProgram("inspircd");
  // An empty path means the program was not found, and Start stops before it writes any file.
  if (inspircd.empty()) {
    error_ = "inspircd is not installed";
    return false;
  }
  std::string conf_file = dir_.File("inspircd.conf");
  // The configuration's files tag names this MOTD, so the file must exist before the server reads
  // its configuration.
  std::ofstream(dir_.File("motd.txt")) << "welcome\n";
  // The lambda captures by reference, so it is only valid while Start runs. Each call picks fresh
  // TLS and link ports and rewrites the file, so the members hold the ports from the last call.
  auto command = [&](int port) {
    tls_port_ = FreeLoopbackPort();
    link_port_ = FreeLoopbackPort();
    std::ostringstream conf;
    conf << "<server name=\"irc.test\" description=\"Zephlora test\" network=\"TestNet\" id=\"1ZT\">\n"
         << "<admin name=\"t\" nick=\"t\" email=\"t@irc.test\">\n"
         << "<bind address=\"127.0.0.1\" port=\"" << port << "\" type=\"clients\">\n"
         << "<bind address=\"127.0.0.1\" port=\"" << tls_port_ << "\" type=\"clients\" ssl=\"clients\">\n"
         << "<bind address=\"127.0.0.1\" port=\"" << link_port_ << "\" type=\"servers\">\n"
         << "<connect allow=\"*\" timeout=\"60\" pingfreq=\"600\" recvq=\"65536\" softsendq=\"65536\" "
            "hardsendq=\"1048576\" localmax=\"50\" globalmax=\"50\" threshold=\"1000\" commandrate=\"100000\" "
            "resolvehostnames=\"no\">\n"
         << "<files motd=\"" << dir_.File("motd.txt") << "\">\n"
         << "<pid file=\"" << dir_.File("inspircd.pid") << "\">\n"
         << "<dns server=\"127.0.0.1\" timeout=\"1\">\n<options>\n<security>\n<performance>\n"
         << "<module name=\"ssl_gnutls\">\n"
         << "<sslprofile name=\"clients\" provider=\"gnutls\" certfile=\"" << certificates.server.certificate
         << "\" keyfile=\"" << certificates.server.key << "\" hash=\"sha256\" requestclientcert=\"yes\">\n"
         << "<module name=\"sslinfo\">\n<module name=\"cap\">\n<module name=\"ircv3\">\n<module name=\"ircv3_capnotify\">\n"
         << "<module name=\"ircv3_servertime\">\n<module name=\"ircv3_echomessage\">\n<module name=\"ircv3_batch\">\n"
         << "<module name=\"ircv3_labeledresponse\">\n<module name=\"ircv3_msgid\">\n<module name=\"ircv3_ctctags\">\n"
         << "<module name=\"ircv3_accounttag\">\n<module name=\"chghost\">\n<module name=\"ircv3_chghost\">\n"
         << "<module name=\"ircv3_invitenotify\">\n<module name=\"namesx\">\n<module name=\"uhnames\">\n"
         << "<module name=\"setname\">\n<setname operonly=\"no\">\n<module name=\"monitor\">\n"
         << "<module name=\"ircv3_sts\">\n<sts host=\"*\" port=\"" << tls_port_ << "\" duration=\"" << kStsDuration
         << "\">\n"
         << "<module name=\"sasl\">\n<sasl target=\"services.test\">\n<module name=\"services_account\">\n"
         << "<module name=\"spanningtree\">\n<uline server=\"services.test\" silent=\"yes\">\n"
         << "<link name=\"services.test\" ipaddr=\"127.0.0.1\" port=\"" << link_port_
         << "\" allowmask=\"127.0.0.0/8\" sendpass=\"" << kLinkPassword << "\" recvpass=\"" << kLinkPassword
         << "\">\n";
    // The file is complete before the argument list is returned, because the server reads it
    // through the --config path when it starts.
    std::ofstream(conf_file) << conf.str();
    return std::vector<std::string>{inspircd, "--nofork", "--runasroot", "--config=" + conf_file};
  };
  // NoCoreFile is handed over as the preparation step. On failure, the server's collected output
  // goes into error_ for the test's message.
  if (!ircd_.StartListening(command, dir_.File("inspircd.log"), &port_, NoCoreFile)) {
    error_ = "inspircd did not start: " + ircd_.Output();
    return false;
  }
  // Services are started only when asked for, and only after the server listens, because they
  // connect to its link port.
  return !with_services || StartServices(certificates);
}

// Services link to the server and keep one account, read from a database
// written here.
bool TInspircdServer::StartServices(const TTestCertificates& certificates) {
  std::string atheme = FindProgram("atheme-services");
  if (atheme.empty()) {
    error_ = "atheme-services is not installed";
    return false;
  }
  // The account gets its password and also the client certificate's fingerprint, in the form the
  // server sends with hash sha256. This lets both the plain and the external SASL modules log it
  // in.
  std::ofstream(dir_.File("services.db"))
      << "DBV 12\nCF +AFHORVabefhioqrstv\n"
      << "MU AAAAAAAAB " << kAccount << " " << kPassword << " alice@irc.test 1700000000 1700000000 + default\n"
      << "MN " << kAccount << " " << kAccount << " 1700000000 1700000000\n"
      << "MCFP " << kAccount << " " << ServicesFingerprint(certificates.client.fingerprint) << "\n";
  // The uplink reuses the link port and password from the server's configuration. The name
  // services.test here is the one the server's link, uline and sasl target tags name.
  std::ofstream(dir_.File("atheme.conf"))
      << "loadmodule \"modules/protocol/inspircd\";\nloadmodule \"modules/backend/opensex\";\n"
      << "loadmodule \"modules/nickserv/main\";\nloadmodule \"modules/saslserv/main\";\n"
      << "loadmodule \"modules/saslserv/plain\";\nloadmodule \"modules/saslserv/external\";\n"
      << "serverinfo { name = \"services.test\"; desc = \"Zephlora test services\"; numeric = \"00A\";\n"
      << " recontime = 1; netname = \"TestNet\"; hidehostsuffix = \"users.test\"; adminname = \"t\";\n"
      << " adminemail = \"t@irc.test\"; registeremail = \"t@irc.test\"; mta = \"/bin/true\";\n"
      << " loglevel = { error; info; network; }; maxlogins = 5; maxusers = 5; mdlimit = 30;\n"
      << " emaillimit = 10; emailtime = 300; auth = none; casemapping = rfc1459; };\n"
      << "uplink \"irc.test\" { host = \"127.0.0.1\"; password = \"" << kLinkPassword << "\"; port = " << link_port_
      << "; };\n"
      << "nickserv { nick = \"NickServ\"; user = \"NickServ\"; host = \"services.test\"; real = \"NickServ\"; };\n"
      << "saslserv { nick = \"SaslServ\"; user = \"SaslServ\"; host = \"services.test\"; real = \"SaslServ\"; };\n"
      << "general { commit_interval = 5; language = \"en\"; };\n";
  // The arguments point the services at the configuration, the folder holding services.db, the log
  // and the pid file, all under the test folder.
  if (!services_.Start({atheme, "-n", "-c", dir_.File("atheme.conf"), "-D", dir_.Path().string(), "-l",
                        dir_.File("atheme-file.log"), "-p", dir_.File("atheme.pid")},
                       dir_.File("atheme.log"), NoCoreFile)) {
    error_ = "atheme-services did not start: " + services_.Output();
    return false;
  }
  // Linked once the services have taken in the server's burst.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The services' output is polled every 50 ms for up to 20 seconds; on a timeout, error_ carries
  // everything they printed.
  while (services_.Output().find("finished synching with uplink") == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = "atheme-services did not link: " + services_.Output();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TServerConfig TInspircdServer::UnitConfig(const std::string& nick) const {
  // The unit connects to the TLS client port, which is also the port the STS policy names, rather
  // than to port_.
  TServerConfig config = LoopbackUnitConfig(nick, tls_port_);
  config.use_tls = true;
  return config;
}

}  // namespace zeph::test
