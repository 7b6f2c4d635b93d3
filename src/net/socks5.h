// The SOCKS5 handshake (RFC 1928, IPv4 only) with user name and password (RFC 1929) on
// the game socket, ending in the login frame and the start of the scheduler.
#pragma once

#include "platform/bounded.h"
#include "platform/socket.h"
#include "state/types.h"

// Both handshake buffer positions to 0; the contents stay.
void ResetProxyBuffer();
// Connects the socket to the proxy (waiting at most 10 s, the window's events running
// meanwhile), sends the greeting and arms the link watchdog; a handshake that has not
// reached the game server 10 s later is given up. A call while another one waits does
// nothing.
void ConnectViaProxy(plat::TcpClient& sock);
// Sends the request of step 1, 3 or 5 and advances step to 2, 4 or 6.
void SendProxyRequest(Byte& step, plat::TcpClient& sock);
// Judges the proxy's reply once it is complete: the next request, the failure message
// and a closed socket, or game mode, the login frame and the scheduler.
void HandleProxyReply(Byte& step, plat::Bounded<Byte, 0, 1023>& buffer, plat::TcpClient& sock);
