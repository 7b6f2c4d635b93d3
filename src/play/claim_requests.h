// The action requests that answer a claim offer or declare a kong or a win, and the tests
// of the own kou tiles they and the chow search share.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// The own kou entries already taken into a meld.
Integer KouUsedNum();
// The own kou entries of code, used or not: a kong counts every copy set aside.
Integer KouCopies(Integer code);
// True when a kou entry in use and still free for a meld holds pai's code.
bool IsKouFree(Integer pai);
// True when any of the 21 own kou entries holds pai's code, used, free or past the count.
bool IsInKou(Integer pai);

// The pong of the claimed tile pai: free kou copies stand in for concealed partners; the
// prospective meld goes into the next exposed slots and the partners from the concealed
// row travel in byte 17.
void Send_PengPai(Byte pai);
// The kong of the current discard from the equal tiles at concealed slot, or from three
// kou copies when slot is 21 under the kou rule.
void Send_GangPai_1(Integer slot);
// The kong added to an own pong: slot holds the fourth tile (concealed slot, or the pong's
// exposed slot when g_gangKou(0) says the fourth tile is a kou copy).
void Send_GangPai_2(Integer slot);
// The concealed kong: x is the tile code under the kou rule, else its first concealed slot.
void Send_AnGang(Integer x);
// The win claim: every value 0.
void Send_Hu();

// Before a granted own chow, pong, kong or win is laid: a row still standing as a snapshot's
// backs is turned face up; and when the own record no longer holds the entries the request
// wrote (a client that joined the hand never sent the request, and a restored hand has
// emptied the record since), they are written again from the row as it stands, the
// partners found by the codes the server announces and the claimed tile being the current
// tile's picture (after a snapshot, the last tile it laid in a river).
void PrepareOwnClaim(Integer op, const plat::Bounded<Integer, 0, 2>& tiles, Integer split);

// The action request from the own seat: op and three values; byte 17 carries whatever
// g_meldSplit holds, which the caller writes just before.
void SendActionRequest(Integer op, Integer v1, Integer v2, Integer v3);
