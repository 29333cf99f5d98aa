/*
 * Saves a member list to a text file and asks the server for the details that fill it. The text
 * has one line per member in detail-list order: nick, user, host, info1 and info2 separated by
 * tabs and ended by CR LF. WriteMemberExport writes it through a TAtomicFile and returns the
 * result of Commit.
 */
#include "engine/member_export.h"

#include "display/saved_log.h"
#include "engine/channel.h"
#include "engine/member_list.h"
#include "engine/unit.h"
#include "platform/files.h"

namespace zeph {

std::string MemberExportFileName(std::string_view channel) { return SafeFileNamePart(channel) + "-members.txt"; }

std::string MemberExportText(const TMemberList& members) {
  std::string text;
  for (const TMember* member : members.DetailOrder()) {
    text += member->nick + '\t' + member->user + '\t' + member->host + '\t' + member->info1 + '\t' + member->info2 +
            "\r\n";
  }
  return text;
}

bool WriteMemberExport(const std::filesystem::path& path, const TMemberList& members) {
  TAtomicFile file;
  // If the file cannot be opened, nothing is written and the result is false.
  if (!file.Open(path, TFilePrivacy::Shared)) return false;
  file.Write(MemberExportText(members));
  return file.Commit();
}

void RefreshMemberDetails(TChannel& channel) {
  TUnit& unit = channel.Unit();
  // Requests are sent only for a joined channel on a logged-in unit; any other case sends nothing.
  if (!unit.IsLoggedIn() || !channel.IsChannel() || !channel.IsJoined()) return;
  channel.ExpectWho();
  unit.RequestMemberDetails(channel.WireName());
}

}  // namespace zeph
