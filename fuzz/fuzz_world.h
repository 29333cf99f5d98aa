#pragma once

// A world with the protocol handlers installed, built once per process
// (building it costs more than most inputs) and made as new for each input,
// so that a failure replays from its input alone: default settings and
// formats, an empty console and histories, no masks, no unit, no window
// host. What stays is what no handler reads back: node ids and the clock.
#include <cstdlib>
#include <memory>
#include <string_view>

#include "settings/preferences.h"
#include "display/message_format.h"
#include "engine/world.h"
#include "platform/poll_loop.h"
#include "protocol/protocol.h"

namespace zeph::fuzz {

struct TFuzzWorld {
  TPollLoop loop;
  TPreferences prefs;
  TMessageFormat formats;
  std::unique_ptr<TWorld> world;
  std::unique_ptr<TProtocol> protocol;

  // The world of this process, made as new for the input about to run.
  static TFuzzWorld& Fresh() {
    static TFuzzWorld instance;
    instance.Reset();
    return instance;
  }

  TFuzzWorld() {
    prefs.LogRootDir.clear();
    world = std::make_unique<TWorld>(loop, prefs, formats);
    protocol = std::make_unique<TProtocol>(*world);
    world->SetProtocol(protocol.get());
  }
  ~TFuzzWorld() {
    world->SetProtocol(nullptr);
    world.reset();
  }
  // What the last input left goes: its units (shut down first, so the
  // handlers drop what they kept of them) and every setting it changed.
  void Reset() {
    while (!world->Units().empty()) {
      TUnit& unit = *world->Units().back();
      unit.Shutdown(true);
      if (!world->DeleteUnit(unit)) abort();
    }
    protocol->Numerics().Windows().SetHost(nullptr);
    prefs = TPreferences();
    prefs.LogRootDir.clear();
    formats = TMessageFormat();
    world->PreferencesChanged();
    world->Console().Clear();
    world->KeywordHistory().Lines().Clear();
    world->UrlHistory().Lines().Clear();
    world->ignore_masks.clear();
    world->auto_op_masks.clear();
    world->macros_stopped = false;
    world->Select(nullptr, nullptr);
    loop.RunOnce(0);  // what the removal posted
  }
  // The unit of an entry named "fuzz" with the nick "me" and these channels.
  TUnit& AddUnit(std::vector<TChannelConfig> channels, int encoding = 0) {
    TServerConfig config;
    config.name = "fuzz";
    config.nick = "me";
    config.encoding = encoding;
    config.channels = std::move(channels);
    return *world->AddUnit(config);
  }
  // A server line as the connection parses it.
  static void Dispatch(TUnit& unit, std::string_view line) {
    TIrcMessage message;
    message.Parse(line);
    unit.Dispatch(message);
  }
};

}  // namespace zeph::fuzz
