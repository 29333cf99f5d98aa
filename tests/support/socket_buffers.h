#pragma once

// The system's buffers of a loopback socket of the scripted peer, for
// tests that need a way out that stays full or bytes left unread.
namespace zeph::test::loopback {

// Shrinks the buffer of bytes on their way out to a fixed small size and
// fills it, so that nothing more leaves until the other end reads.
bool FillSendBuffer(int fd);
// Bytes that arrived and wait to be read; -1 on failure.
long UnreadBytes(int fd);

}  // namespace zeph::test::loopback
