// Start values of the whole program-wide state, group by group.
#include "wiring/program_state.h"

#include "props/props_component.h"
#include "services/decode_ahead.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/props_state.h"
#include "state/table_state.h"

void InitProgramState() {
  InitTableState();
  InitLinkState();
  ClearGifTables();
  ClearDecodeAhead();
  InitSoundState();
  InitPropsState();
  InitPropsValues();
}
