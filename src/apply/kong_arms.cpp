// The kong arms of the announced operation.
#include "apply/operation_arms.h"

void ApplyGangArm(Integer, Integer, plat::Bounded<Integer, 0, 2>&, Integer&) {
  // PENDING: a replacement draw follows (g_bFrontDraw 0, g_bAfterKong -1); the seat's
  // record and kou counters, the kong record for the score sheet, the four tiles laid
  // beside another seat's row, or GangPai / AnGang for the own seat and its counters.
}

void ApplyBuGangArm(Integer, plat::Bounded<Integer, 0, 2>&, Integer&) {
  // PENDING: a replacement draw follows; the added tile onto the seat's pong (or a single
  // tile laid), useInkou and the kong record, BuGang for the own seat.
}
