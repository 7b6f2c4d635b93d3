// The kong search behind the kong button.
#pragma once

// PENDING: collects the kongs the offer's g_gangFlags allow and requests the only one or
// shows the choices on the Gang buttons.
void FindGang();
