// The receive and send rings between the socket and the rest of the program, and the
// socket's two events that feed the receive ring or the SOCKS5 handshake buffer.
#pragma once

#include "platform/bounded.h"
#include "state/link_state.h"
#include "state/wire.h"

using FrameRing = plat::Bounded<Byte, 0, kRingSize - 1>;

// Empties both rings: data still in either is discarded.
void ResetNetBuffers();
// Drops the bytes of an incomplete frame at the end of the receive ring; whole frames
// stay. Every new connection attempt calls it (or ResetNetBuffers), so the start of a new
// connection's first frame is never glued to the tail of the old one.
void DropPartialFrame();

// Bytes that wait in each ring; a frame waits when at least kFrameSize do.
Long RecvBytesWaiting();
Long SendBytesWaiting();
// Bytes the receive ring can still take: it never fills, so that a full ring is never
// taken for an empty one.
Long RecvRoom();
// True while the receive task has bytes to take in: a whole frame in the ring, or bytes in
// the socket, which wait there only while the ring has no room.
bool ReceivedBytesWaiting();

// A test's commands to the program (TARMJ_TEST_CONTROL) wait while a frame waits in the
// receive ring or bytes in the socket: they act on the table as the frames received before
// them leave it.
void HoldTestCommandsForReceivedFrames();

// Appends bytes to the receive ring and arms the receive task. More than RecvRoom() bytes
// is a fault of the caller, the program's run-time failure.
void AppendToRecvRing(const Byte* data, std::size_t size);
// Moves from Winsock1 into the receive ring what the ring has room for; the rest waits in
// the socket. Nothing while the proxy's handshake reads the socket.
void TakeFromSocket();
// Appends a frame to the send ring. Refused (false, nothing written) when the ring holds
// 127 unsent frames already.
bool AppendToSendRing(const WireFrame& frame);

// The socket's events: bytes arrived; the peer closed the connection.
void Winsock1_DataArrival(long bytesTotal);
void Winsock1_Close();
