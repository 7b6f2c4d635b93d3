// The set-aside (kou) rows of the seats.
#pragma once

#include "state/types.h"

// Lays count of relative seat rel's tiles into its kou row for its action number act, with
// the kou bubble and voice (kind 0), or for a wind declaration (kind 1) with the declared
// honours of mask.
void ShowKouPai(Integer rel, Integer count, Integer act, Integer kind, Integer mask);
