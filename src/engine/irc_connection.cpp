/*
 * Drives one IRC connection over a TLS socket. Received bytes are split into lines, each parsed
 * into one reused message and reported to the owner. Outgoing messages wait in high, normal and
 * low queues, and Flush writes them one at a time while the penalty sum is at most 10 and the
 * bytes in flight at most 600. A one-second timer, started on connect, gives back budget and calls
 * Flush again, and so does each writable event. Every report to the owner goes through guard_,
 * which Connect and Close renew, so a loop whose report ended or reset the connection returns at
 * once.
 */
#include "engine/irc_connection.h"

namespace zeph {

TIrcConnection::TIrcConnection(IEventLoop& loop) : socket_(loop), timer_(loop, [this] { OnTick(); }) {
  socket_.SetListener(this);
}

// The socket's listener is cleared before the members are destroyed.
TIrcConnection::~TIrcConnection() { socket_.SetListener(nullptr); }

void TIrcConnection::Connect() {
  // Renewing first ends any loop still inside a report of the previous session; its queued lines
  // are forgotten.
  guard_.Renew();
  ClearQueues();
  socket_.Connect();
}

void TIrcConnection::Close() {
  guard_.Renew();
  socket_.Abort();
  timer_.Stop();
  ClearQueues();
}

void TIrcConnection::ClearQueues() {
  penalty_sum_ = 0;
  bytes_in_flight_ = 0;
  sending_ = false;
  written_ = 0;
  sent_.clear();
  high_.Clear();
  normal_.Clear();
  low_.Clear();
  macro_drop_told_ = false;
}

void TIrcConnection::DropPending() {
  normal_.Clear();
  low_.Clear();
}

void TIrcConnection::Enqueue(const TOutgoingMessage& message, int priority) {
  if (!IsConnected()) return;
  TLineQueue& queue = QueueOf(priority);
  // The limit counts waiting answers in all three queues, not only this one.
  if (message.automatic == TAutomatic::kAnswer && !HasRoomForAnswer()) return;
  if (message.automatic == TAutomatic::kMacro && WaitingMacroLines() >= kMaxWaitingMacroLines) {
    // When the drop report ended the connection, the new line is not queued.
    if (!MakeRoomForMacroLine(queue)) return;
  }
  // Only a PONG waiting in the queue of the same priority is replaced; one waiting in another
  // queue stays.
  TOutgoingMessage* pong = message.automatic == TAutomatic::kPong ? queue.FindPong() : nullptr;
  if (pong) {
    // A PING needs one answer, and the server waits for the newest.
    pong->middle = message.middle;
    pong->trailing = message.trailing;
    pong->penalty = message.penalty;
  } else {
    queue.Push(message);
  }
  Flush();
}

bool TIrcConnection::MakeRoomForMacroLine(TLineQueue& queue) {
  // The target queue gives up its oldest macro line first, then low, normal and high in that
  // order; with 200 waiting, one of them holds a macro line.
  if (!queue.DropOldestMacroLine()) {
    for (TLineQueue* other : {&low_, &normal_, &high_})
      if (other->DropOldestMacroLine()) break;
  }
  // Reported once per run: Flush clears the flag when no macro line waits any more.
  if (macro_drop_told_) return true;
  macro_drop_told_ = true;
  return guard_.Report(owner_, &TIrcConnectionListener::OnMacroLinesDropped).Holds();
}

void TIrcConnection::TLineQueue::Push(const TOutgoingMessage& message) {
  if (message.automatic == TAutomatic::kMacro) ++macro_lines_;
  if (message.automatic == TAutomatic::kAnswer) {
    lines_.push_back(message);
    ++answers_;
  } else {
    // Answers form a block at the back, and other lines go in front of it: with [A, B, ans1, ans2]
    // and answers_ 2, a user line lands at index 2, before ans1.
    lines_.insert(lines_.end() - static_cast<std::ptrdiff_t>(answers_), message);
  }
}

TOutgoingMessage TIrcConnection::TLineQueue::Pop() {
  // Answers are always the tail, so when only answers remain the front is one of them.
  if (lines_.size() == answers_) --answers_;
  TOutgoingMessage message = std::move(lines_.front());
  lines_.pop_front();
  if (message.automatic == TAutomatic::kMacro) --macro_lines_;
  return message;
}

bool TIrcConnection::TLineQueue::DropOldestMacroLine() {
  if (macro_lines_ == 0) return false;
  for (auto line = lines_.begin(); line != lines_.end(); ++line) {
    if (line->automatic != TAutomatic::kMacro) continue;
    lines_.erase(line);
    --macro_lines_;
    return true;
  }
  return false;
}

TOutgoingMessage* TIrcConnection::TLineQueue::FindPong() {
  for (TOutgoingMessage& line : lines_) {
    if (line.automatic == TAutomatic::kPong) return &line;
  }
  return nullptr;
}

void TIrcConnection::TLineQueue::Clear() {
  lines_.clear();
  answers_ = 0;
  macro_lines_ = 0;
}

void TIrcConnection::Flush() {
  if (!CanSend()) return;
  // A partly written line is finished first, so two lines never interleave on the wire.
  if (sending_) {
    if (!SendCurrent()) return;
    if (sending_ || !CanSend()) return;
  }
  for (TLineQueue* queue : {&high_, &normal_, &low_}) {
    while (!queue->Empty()) {
      // A partial write leaves sending_ set, and the writable event resumes it.
      if (sending_) return;
      current_ = queue->Pop();
      // When the last waiting macro line leaves, the flag is cleared so that a later drop is
      // reported again.
      if (WaitingMacroLines() == 0) macro_drop_told_ = false;
      if (!SendCurrent() || !CanSend()) return;
    }
  }
}

bool TIrcConnection::SendCurrent() {
  if (!sending_) {
    sending_ = true;
    written_ = 0;
    current_.Compose();
  }
  const std::string& line = current_.line;
  written_ += static_cast<size_t>(
      socket_.Send(line.data() + written_, static_cast<int>(line.size() - written_)));
  if (written_ < line.size()) return true;  // the writable event continues it
  sending_ = false;
  // Budgets are charged only once the whole line is out. For example, a 250-byte PRIVMSG with
  // penalty 2 + 250/100 = 4 adds 4 to the sum and 250 to the bytes, and its entry leaves after 4
  // ticks at the head.
  penalty_sum_ += current_.penalty;
  bytes_in_flight_ += static_cast<int>(line.size());
  sent_.push_back(TSentLine{current_.penalty, static_cast<int>(line.size())});
  // OnSent may close or reconnect; false then tells the callers to stop.
  return guard_.Report(owner_, &TIrcConnectionListener::OnSent, current_).Holds();
}

// Gives back one second's worth of budget. Only the head of the sent list
// ages, so bytes drain more slowly than the penalty sum.
void TIrcConnection::OnTick() {
  if (penalty_sum_ > 0) --penalty_sum_;
  if (!sent_.empty() && --sent_.front().life <= 0) {
    bytes_in_flight_ -= sent_.front().length;
    sent_.pop_front();
    // Clamped so that the budget never goes negative.
    if (bytes_in_flight_ < 0) bytes_in_flight_ = 0;
  }
  Flush();
}

void TIrcConnection::OnSocketConnected(TStreamSocket&) {
  // Ticks run only while connected; before that, nothing could be queued.
  timer_.Start(kTickMs);
  if (owner_) owner_->OnConnected();
}

void TIrcConnection::OnSocketClosed(TStreamSocket&) {
  if (guard_.Report(owner_, &TIrcConnectionListener::OnClosed).Alive()) timer_.Stop();
}

void TIrcConnection::OnSocketResolved(TStreamSocket&) {
  if (owner_) owner_->OnResolved();
}

void TIrcConnection::OnSocketData(TStreamSocket&) { DeliverLines(); }

// Each line is handled completely (handlers, prints, macros) before the
// next is read; a handler may enqueue, close or reconnect meanwhile.
void TIrcConnection::DeliverLines() {
  TIrcMessage message;
  while (socket_.Length() > 0) {
    int before = socket_.Length();
    std::string_view line = socket_.ReadLine();
    // Parsed at once: the line lies in the socket's buffer, which the
    // handler of a dropped line could change.
    if (!line.empty()) message.Parse(line);
    if (socket_.TakeDroppedLine() && !guard_.Report(owner_, &TIrcConnectionListener::OnLineDropped).Holds()) return;
    // ReadLine consumed nothing, so the remaining bytes wait for their line end.
    if (socket_.Length() == before) break;  // the rest is an incomplete line
    // A bare CR LF is consumed but not reported.
    if (line.empty()) continue;
    // The owner gets the reused message by reference; its fields change with the next line.
    if (!guard_.Report(owner_, &TIrcConnectionListener::OnMessage, message).Holds()) return;
  }
}

void TIrcConnection::OnSocketWritable(TStreamSocket&) { Flush(); }

void TIrcConnection::OnSocketError(TStreamSocket&, int, const std::string& text) {
  // The timer is stopped only if the socket is no longer connected; an error while connected
  // leaves the ticks running.
  if (guard_.Report(owner_, &TIrcConnectionListener::OnError, text).Alive() && !IsConnected()) timer_.Stop();
}

// Refused before `connected`: the timer never ran.
void TIrcConnection::OnSocketCertificateRefused(TStreamSocket&, const TPeerCertificate& certificate) {
  if (owner_) owner_->OnCertificateRefused(certificate);
}

}  // namespace zeph
