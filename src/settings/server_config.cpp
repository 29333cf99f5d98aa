/*
 * Helpers for new channel entries and for the port that follows a change of a server's TLS switch.
 */
#include "settings/server_config.h"

namespace zeph {

TChannelConfig NewChannelConfig(std::string name, bool auto_join) {
  TChannelConfig channel;
  channel.name = std::move(name);
  channel.mode = "+sn";
  channel.auto_join = auto_join;
  return channel;
}

int PortForTls(int port, bool use_tls) {
  // 6667 with TLS on gives 6697, and 6697 with TLS off gives 6667.
  if (use_tls && port == kPlainIrcPort) return kTlsIrcPort;
  if (!use_tls && port == kTlsIrcPort) return kPlainIrcPort;
  return port;
}

}  // namespace zeph
