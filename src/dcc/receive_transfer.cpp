/*
 * Drives one received DCC file from connection to final name. Start connects to the offer's
 * address and port; once connected, OpenFile creates a fresh temporary file or reopens a partial
 * one, Receive writes arriving bytes at position_, and protocols below kDccExtendedProtocol get an
 * acknowledgement after each batch. StartResume instead sends a resume request and waits in
 * Negotiating, where Accept connects to go on from the agreed position and Tick falls back to a
 * plain receive when the wait runs out. Shut, run before each start and on destruction, closes the
 * socket and leaves a partial file hidden or shown as preferences say.
 */
#include "dcc/receive_transfer.h"

#include <algorithm>

#include "dcc/offer_rules.h"
#include "dcc/received_file_name.h"
#include "net/resolver.h"
#include "platform/net.h"
#include "platform/sjis.h"
#include "settings/preferences.h"

namespace zeph {
namespace fs = std::filesystem;
namespace {

constexpr int64_t kReadPiece = 65536;

std::string DottedAddress(uint32_t wire_address) {
  return net::TNetAddress::FromIpv4(NetworkAddress(wire_address)).ToText();
}

}  // namespace

TReceiveTransfer::TReceiveTransfer(TTransferHost& host, uint64_t id, uint64_t unit, std::string nick,
                                   const TDccSend& offer, fs::path folder)
    : TTransfer(host, TTransferKind::Receive, id, unit, std::move(nick)),
      protocol_(offer.protocol),
      offered_name_(CleanReceivedName(offer.file_name)),
      folder_(std::move(folder)),
      address_(offer.address),
      port_(offer.port) {
  size_ = offer.size;
}

TReceiveTransfer::~TReceiveTransfer() { Shut(); }

std::optional<int> TReceiveTransfer::ResumeSecondsLeft() const {
  if (state_ != TTransferState::Negotiating) return std::nullopt;
  return resume_wait_.SecondsLeft(host_.Preferences());
}

void TReceiveTransfer::Start() {
  // Closing first drops any socket and file left from an earlier attempt, so Start can rerun a
  // failed or stopped entry.
  Shut();
  resume_ = false;
  position_ = 0;
  error_.clear();
  Connect();
}

void TReceiveTransfer::Connect() {
  SetState(TTransferState::Opening);
  socket_ = std::make_unique<TSocket>(host_.Loop());
  socket_->SetListener(this);
  socket_->SetHost(DottedAddress(address_));
  socket_->SetPort(port_);
  socket_->Connect();  // a dotted address connects or fails before this returns
}

bool TReceiveTransfer::StartResume(bool fail_without_candidate) {
  std::vector<TResumeCandidate> found = FindResumeCandidates(folder_, offered_name_);
  // Files the host reports in use, given this entry's id, are dropped before one is chosen.
  std::erase_if(found, [this](const TResumeCandidate& candidate) {
    return host_.IsFileInUse(folder_ / candidate.disk_name, id_);
  });
  std::optional<TResumeCandidate> chosen = ChooseResumeCandidate(found, size_);
  if (!chosen) {
    if (fail_without_candidate) Fail(Sjis(kNoResumeCandidateText));
    return false;
  }
  Shut();
  error_.clear();
  file_path_ = folder_ / chosen->disk_name;
  // The request names the candidate's size; Accept later checks the sender's position against the
  // file's size on disk.
  position_ = chosen->size;
  resume_ = false;
  resume_wait_ = TResumeWait();
  SetState(TTransferState::Negotiating);
  timer_.Start(1000);
  host_.SendToPeer(unit_, nick_, ResumeRequest(port_, chosen->size));
  return true;
}

bool TReceiveTransfer::Accept(int64_t position) {
  if (state_ != TTransferState::Negotiating) return false;
  std::error_code error;
  uintmax_t partial = fs::file_size(file_path_, error);
  // A missing file or a rejected position leaves the entry negotiating, with its timer still
  // running.
  if (error || !IsValidAcceptPosition(position, static_cast<int64_t>(partial))) return false;
  timer_.Stop();
  position_ = position;
  // resume_ makes OpenFile reopen file_path_ at position_ instead of creating a new file.
  resume_ = true;
  Connect();
  return true;
}

void TReceiveTransfer::SetFolder(fs::path folder) {
  folder_ = std::move(folder);
  Changed();
}

void TReceiveTransfer::SetFileName(fs::path folder, std::string_view name) {
  folder_ = std::move(folder);
  offered_name_ = CleanReceivedName(name);
  Changed();
}

// A file left incomplete follows HideFileInReceiving as it is now, which
// the user may have changed while it was received.
void TReceiveTransfer::Shut() {
  CloseSocket();
  if (!file_.IsOpen()) return;
  file_.Close(position_);
  // Close removes a file cut to zero bytes, so only a file with content is renamed to its hidden
  // or plain form.
  if (position_ > 0) file_path_ = SetIncompleteFileHidden(file_path_, host_.Preferences().HideFileInReceiving);
}

void TReceiveTransfer::CloseSocket() {
  acks_.clear();
  if (!socket_) return;
  socket_->SetListener(nullptr);
  // A socket may be shut from inside its own report: free it later.
  std::shared_ptr<TSocket> retired(socket_.release());
  retired->Close();
  // The posted task holds the last reference, so the socket is freed only when the loop runs it,
  // after the current report has returned.
  host_.Loop().Post([retired] {});
}

void TReceiveTransfer::Tick() {
  if (state_ == TTransferState::Transferring) {
    PushSpeedSample();
    Changed();
  } else if (state_ == TTransferState::Negotiating) {
    // When the wait for ACCEPT runs out, Start drops the resume and receives the whole file
    // afresh.
    if (resume_wait_.Tick(host_.Preferences())) {
      Start();
    } else {
      Changed();
    }
  } else {
    timer_.Stop();
  }
}

bool TReceiveTransfer::OpenFile() {
  if (resume_) {
    if (file_.OpenExisting(file_path_, position_)) return true;
    Fail(Sjis(kCannotOpenPartialText));
    return false;
  }
  // A fresh file is written from byte 0.
  position_ = 0;
  if (file_.Create(folder_, offered_name_, host_.Preferences().HideFileInReceiving)) {
    file_path_ = file_.Path();
    return true;
  }
  Fail(Sjis(kCannotCreateFileText));
  return false;
}

void TReceiveTransfer::OnSocketConnected(TStreamSocket&) {
  if (!OpenFile()) return;
  SetState(TTransferState::Transferring);
  // When position_ already reaches size_, the file finishes without waiting for data.
  if (position_ >= size_) Finish();
}

void TReceiveTransfer::OnSocketData(TStreamSocket&) {
  if (state_ == TTransferState::Transferring) Receive();
}

void TReceiveTransfer::Receive() {
  TByteBuffer& buffer = socket_->ReceiveBuffer();
  bool arrived = false;
  // Each piece is the smallest of 64 KiB, what the file still needs and what is buffered: e.g.
  // 100000 bytes buffered with 30000 left gives one 30000-byte piece, and bytes beyond size_ stay
  // unwritten in the buffer.
  while (buffer.Length() > 0 && position_ < size_) {
    int64_t piece = std::min<int64_t>({kReadPiece, size_ - position_, buffer.Length()});
    if (!file_.Write(buffer.Data(), static_cast<size_t>(piece), position_)) {
      Fail(Sjis(kCannotWriteText));
      return;
    }
    buffer.Consume(static_cast<int>(piece));
    Moved(piece);
    arrived = true;
  }
  if (!arrived) return;
  // One acknowledgement per batch, carrying the position after the last write.
  if (protocol_ < kDccExtendedProtocol) Acknowledge();
  if (position_ >= size_) {
    Finish();
  } else {
    Changed();
  }
}

void TReceiveTransfer::Acknowledge() {
  TAck ack = EncodeAck(position_);
  // Keeps only the unsent rest of an acknowledgement the socket has begun, size modulo kAckBytes,
  // so a whole stale one is dropped while the peer never sees half of one.
  acks_.resize(acks_.size() % kAckBytes);
  acks_.append(reinterpret_cast<const char*>(ack.data()), ack.size());
  FlushAcks();
}

void TReceiveTransfer::FlushAcks() {
  if (acks_.empty() || !socket_) return;
  int sent = socket_->Send(acks_.data(), static_cast<int>(acks_.size()));
  // Send may take only part; the rest waits for OnSocketWritable.
  acks_.erase(0, static_cast<size_t>(sent));
  // After completion the socket closes only once the last acknowledgement has gone out.
  if (acks_.empty() && state_ == TTransferState::Complete) CloseSocket();
}

void TReceiveTransfer::OnSocketWritable(TStreamSocket&) { FlushAcks(); }

// The socket closes once it has taken the last acknowledgement; it sends
// what it took before it closes.
void TReceiveTransfer::Finish() {
  timer_.Stop();
  file_.Close(position_);
  if (acks_.empty()) CloseSocket();
  // A failed move leaves the file under its temporary name and fails the entry.
  std::optional<fs::path> final_path = MoveToFinalName(file_path_, folder_, offered_name_);
  if (!final_path) {
    Fail(Sjis(kCannotRenameText));
    return;
  }
  file_path_ = *final_path;
  Complete();
}

void TReceiveTransfer::OnSocketClosed(TStreamSocket&) {
  // A close or error after completion is expected and only frees the socket.
  if (state_ == TTransferState::Complete) {
    CloseSocket();
  } else {
    Fail(Sjis(kDisconnectedText));
  }
}

void TReceiveTransfer::OnSocketError(TStreamSocket&, int, const std::string& text) {
  if (state_ == TTransferState::Complete) {
    CloseSocket();
  } else {
    Fail(text);
  }
}

}  // namespace zeph
