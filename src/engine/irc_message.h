#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/message_tags.h"

namespace zeph {

// One received line, parsed. The unit replaces prefix, nick, user, host and
// the parameters by their decoded internal text before dispatch.
struct TIrcMessage {
  static constexpr int kMaxMiddleParams = 15;

  std::string raw;  // with its tags
  TMessageTags tags;
  // The line's tag section was larger than TMessageTags::kMaxSection: the
  // line is dropped, and nothing else of it was parsed.
  bool oversized_tags = false;
  std::string prefix;
  std::string nick;
  std::string user;
  std::string host;
  std::string command;  // upper-cased; a numeric keeps its digits as received
  int numeric = 0;      // 0 for a command word
  std::vector<std::string> params;

  void Parse(std::string_view line);
  // The empty text when the index is out of range; handlers rely on this.
  const std::string& Param(int index) const;
  int ParamCount() const { return static_cast<int>(params.size()); }
  // Parameters from `from` on, joined by one blank.
  std::string JoinParams(int from) const;
};

// Lines the client sends on its own, in answer to the server or to other
// users. A hostile peer can ask for answers faster than the flood limits
// let them out, so the connection bounds them instead of queueing them.
enum class TAutomatic {
  kNo,      // the user's commands and the session's own steps
  kAnswer,  // CTCP replies, auto-op, keep-alive: a few wait, more are refused
  kPong,    // the answer to a PING: only the newest one waits
  // What event macros and plug-ins send: they may answer every line of a
  // flood, so the newest few wait in order and older ones are dropped.
  kMacro,
};

// One outgoing command on its way to the wire.
struct TOutgoingMessage {
  static constexpr size_t kMaxLine = 510;  // without CR LF
  static constexpr int kMaxPenalty = 10;

  std::string command;
  std::string middle;    // parameters already joined by single blanks
  std::string trailing;  // carries its ":" where the grammar needs one
  // Our tags ("label=z1"), without the "@"; they go before the command,
  // outside the 510 bytes the rest of the line may take.
  std::string tags;
  int penalty = 2;
  TAutomatic automatic = TAutomatic::kNo;
  bool composed = false;
  std::string line;  // the wire line with CR LF

  // Builds the line once: cut at 510 bytes, CR LF appended, penalty fixed,
  // the tags put before it.
  void Compose();
};

}  // namespace zeph
