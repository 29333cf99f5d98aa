#pragma once

#include <cstddef>

#include "engine/irc_message.h"

// What a server's ISUPPORT lines (005) announce that the client acts on.
// A session starts knowing nothing; "-TOKEN" takes a token back.
namespace zeph {

struct TServerSupport {
  // Every text goes out, and comes in, as UTF-8.
  bool utf8_only = false;
  // WHO takes the field selection "%tcuhsnfar" (account and all).
  bool whox = false;
  // MONITOR keeps a list of nicks and says when they come and go.
  bool monitor = false;
  size_t monitor_limit = 0;  // nicks at most; 0: as many as we like

  // One 005 line; anything else changes nothing.
  void Read(const TIrcMessage& m);
};

}  // namespace zeph
