// What the set-aside (kou) senders give the countdowns.
#pragma once

// Declines the set-aside offer: instruction 1 from the own seat with every value 0.
void Send_NoKou();
