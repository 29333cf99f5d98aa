/*
 * Builds the text columns of one transfer-list row from a receive or a send transfer. CommonRow
 * fills the columns both kinds share: nick, state text, byte counts, percentage and, while
 * transferring, time left and speed. ReceiveRow and SendRow then add the file name, address and
 * folder. GroupedNumber, RemainingTimeText and TitleCounts format numbers for those columns and
 * for the window title.
 */
#include "dcc/transfer_row.h"

#include "net/resolver.h"
#include "platform/cp932.h"
#include "platform/net.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "platform/file_names.h"

namespace zeph {
namespace {

constexpr double kSlowestSpeed = 0.00001;

// A failed transfer shows its error text in place of the state label.
std::string Task(const TTransfer& transfer) {
  if (transfer.State() == TTransferState::Failed) return transfer.ErrorText();
  return Sjis(StateLabel(transfer.Kind(), transfer.State()));
}

// The columns both kinds share.
TTransferRow CommonRow(const TTransfer& transfer) {
  TTransferRow row;
  row.nick = transfer.Nick();
  row.task = Task(transfer);
  row.count = GroupedNumber(transfer.Position()) + " / " + GroupedNumber(transfer.Size());
  // The percentage is truncated: 512 of 2048 bytes gives 25, and a size of zero gives 0 instead of
  // dividing by zero.
  int percent = transfer.Size() > 0 ? static_cast<int>(static_cast<double>(transfer.Position()) * 100.0 /
                                                       static_cast<double>(transfer.Size()))
                                    : 0;
  row.progress = StringPrintf("%d%%", percent);
  // Time left and speed are filled only while transferring; every other state leaves both columns
  // empty.
  if (transfer.State() == TTransferState::Transferring) {
    double speed = transfer.BytesPerSecond();
    row.remaining = RemainingTimeText(transfer.Size() - transfer.Position(), speed);
    // Speed is shown in units of 1024 bytes per second with one decimal, so 1536 bytes per second
    // shows 1.5.
    row.speed = StringPrintf("%1.1f", speed / 1024.0);
  }
  return row;
}

std::string AddressText(uint32_t network_order, int port) {
  return net::TNetAddress::FromIpv4(network_order).ToText() + ":" + std::to_string(port);
}

}  // namespace

TTransferRow ReceiveRow(const TReceiveTransfer& receive, const TPreferences& preferences) {
  TTransferRow row = CommonRow(receive);
  // Until a file path is set, the name offered by the peer is shown; after that, the name part of
  // the path converted to cp932.
  row.file_name =
      receive.FilePath().empty() ? receive.OfferedName() : cp932::FromUtf8(Utf8FromPath(receive.FilePath().filename()));
  std::optional<int> left = receive.ResumeSecondsLeft();
  // When ResumeSecondsLeft has a value, the seconds left for the resume are appended to the state
  // text.
  if (left) row.task += StringPrintf(Sjis("(残り%d秒)"), *left);
  row.address = AddressText(NetworkAddress(receive.Address()), receive.Port());
  row.folder = cp932::FromUtf8(Utf8FromPath(receive.Folder()));
  return row;
}

TTransferRow SendRow(const TSendTransfer& send) {
  TTransferRow row = CommonRow(send);
  row.file_name = cp932::FromUtf8(send.DisplayName());
  // A negative listen port leaves the address column empty.
  if (send.ListenPort() >= 0) row.address = AddressText(send.OfferAddress(), send.ListenPort());
  return row;
}

// Commas go every three digits from the right. For 1234567 the digits have size 7, so commas go
// before i=1 and i=4, giving 1,234,567; the sign is put back afterwards.
std::string GroupedNumber(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string RemainingTimeText(int64_t bytes_left, double bytes_per_second) {
  // Below kSlowestSpeed, zero included, the time is left blank rather than divided by a near-zero
  // speed.
  if (bytes_per_second < kSlowestSpeed) return {};
  int64_t seconds = static_cast<int64_t>(static_cast<double>(bytes_left) / bytes_per_second);
  int64_t hours = seconds / 3600;
  int minutes = static_cast<int>(seconds / 60 % 60);
  int rest = static_cast<int>(seconds % 60);
  // Hours appear only when nonzero: 100 seconds gives 1:40, and 3700 seconds gives 1:01:40.
  if (hours == 0) return StringPrintf("%d:%02d", minutes, rest);
  return StringPrintf("%lld:%02d:%02d", static_cast<long long>(hours), minutes, rest);
}

std::string TitleCounts(int receiving, int sending) {
  // When both counts are zero or less the suffix is empty, so the title is only its base text.
  if (receiving <= 0 && sending <= 0) return {};
  return StringPrintf(Sjis(" [受%d/送%d]"), receiving, sending);
}

}  // namespace zeph
