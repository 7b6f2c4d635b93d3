// What the table layout gives the other subsystems.
#pragma once

// The compass for the own seat (seat 1 when none is known yet).
void ShowZhiNan();
