/*
 * Carries out a parsed link on the world: it finds a unit by host and port, or adds one after
 * asking the user, then selects it and connects or joins. The link's UTF-8 host, channel and key
 * pass through cp932::FromUtf8 before they meet unit names, channels and keys. Every question goes
 * through the TCommandAsker, and declining any of them ends the link with nothing changed.
 */
#include "app/irc_link_open.h"

#include <cctype>

#include "app/first_start.h"
#include "engine/unit.h"
#include "platform/cp932.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"

namespace zeph {
namespace {

bool SameHost(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The host is compared, ignoring ASCII case, with ConnectionHostOf of each unit's hostname; the
// port must match exactly. The first such unit in Units() order wins.
TUnit* UnitFor(const TWorld& world, const TIrcLink& link) {
  for (const auto& unit : world.Units()) {
    if (unit->Config().port == link.port && SameHost(ConnectionHostOf(unit->Config().hostname), link.host))
      return unit.get();
  }
  return nullptr;
}

// The nickname, login and real name of a new unit: those the user already
// goes by.
bool TakeIdentity(const TWorld& world, TServerConfig& config, TCommandAsker& asker) {
  // The identity comes from the selected unit, else the first unit. Only when there are no units
  // at all is the user asked, and a cancelled or empty answer stops the link.
  const TUnit* model = world.SelectedUnit();
  if (!model && !world.Units().empty()) model = world.Units().front().get();
  if (model) {
    config.nick = model->Config().nick;
    config.username = model->Config().username;
    config.realname = model->Config().realname;
    return true;
  }
  std::optional<std::string> nick = asker.AskText(Sjis("IRCリンク"), Sjis("ニックネームを入力してください"), "");
  if (!nick || nick->empty()) return false;
  config.nick = config.realname = *nick;
  config.username = UsernameOfNick(*nick);
  return true;
}

TUnit* AddUnitFor(TWorld& world, const TIrcLink& link, TCommandAsker& asker) {
  std::string server = cp932::FromUtf8(link.host);
  std::string question =
      Sjis("サーバ ") + server + Sjis(" (ポート ") + std::to_string(link.port) + Sjis(") を追加して接続しますか？");
  if (!asker.AskYesNo(question, Sjis("確認"))) return nullptr;
  TServerConfig config;
  if (!TakeIdentity(world, config, asker)) return nullptr;
  config.name = server;
  // A taken name gets a numbered suffix, starting at " (2)" and counting up until FindUnit finds
  // no unit of that name.
  for (int n = 2; world.FindUnit(config.name); ++n) config.name = StringPrintf("%s (%d)", server.c_str(), n);
  config.hostname = server;
  config.port = link.port;
  config.use_tls = link.tls;
  TUnit* unit = world.AddUnit(std::move(config));
  world.SaveTree();
  return unit;
}

}  // namespace

void OpenIrcLink(TWorld& world, const TIrcLink& link, TCommandAsker& asker) {
  TUnit* unit = UnitFor(world, link);
  // When no unit matches and the user declines, AddUnitFor returns null and nothing is selected.
  if (!unit && !(unit = AddUnitFor(world, link, asker))) return;
  world.Select(unit, nullptr);
  if (link.channel.empty()) {
    if (!unit->IsConnectionUp()) unit->Connect();
    return;
  }
  std::string channel = cp932::FromUtf8(link.channel);
  std::string key = cp932::FromUtf8(link.key);
  // A key in the link wins; otherwise a channel the unit already knows lends its stored key.
  if (TChannel* known = unit->FindChannel(channel); known && key.empty()) key = known->Key();
  if (unit->IsLoggedIn()) {
    unit->SendJoin(channel, key);
    return;
  }
  // The join waits for the next login. Connect is called only when there is no connection, so a
  // unit that is already logging in just waits.
  unit->JoinAtNextLogin(channel, key);
  if (!unit->IsConnectionUp()) unit->Connect();
}

}  // namespace zeph
