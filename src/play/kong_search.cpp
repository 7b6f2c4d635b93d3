// The kong search behind the kong button.
#include "play/kong_search.h"

// PENDING: the kong search (added kongs, the kong of the discard, concealed kongs).
void FindGang() {}
