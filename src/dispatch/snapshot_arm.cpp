// The running table sent to a joining or reconnecting client.
#include "dispatch/arms.h"

void OnTableSnapshot(InstrRecord&) {
  // PENDING: instruction 40, the running table for a joining or reconnecting client.
}
