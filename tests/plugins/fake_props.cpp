// Broken props plug-ins for the loading tests, one per way of failing; FAKE_PROPS_MODE picks
// the way. Only the cases the client must survive are here: the sample plug-in
// (tools/props_plugin) is the one that works.
#include <cstdint>

#include "props/props_abi.h"

#define FAKE_NO_ENTRY 1
#define FAKE_OTHER_ABI 2
#define FAKE_NO_TABLE 3
#define FAKE_NO_INSTANCE 4
#define FAKE_REFUSES 5

struct tarmj_props {
  int unused = 0;
};

namespace {

tarmj_props* Create() {
  return FAKE_PROPS_MODE == FAKE_NO_INSTANCE ? nullptr : new tarmj_props;
}
void Destroy(tarmj_props* self) {
  delete self;
}
int32_t Initdll(tarmj_props*, tarmj_text, tarmj_text, tarmj_text, uint64_t, tarmj_text, int32_t,
                int32_t) {
  return FAKE_PROPS_MODE == FAKE_REFUSES ? 0 : 1;
}
int32_t GetBaoInfo(tarmj_props*, tarmj_props_chests*) {
  return 0;
}
int32_t SetUserinfo(tarmj_props*, tarmj_text*, tarmj_text, int32_t, int32_t, int32_t, int32_t*,
                    tarmj_text, tarmj_text) {
  return 1;
}
void Seat(tarmj_props*, int32_t) {}
void RecState(tarmj_props*, int32_t, int32_t*, int32_t*) {}
void Text(tarmj_props*, tarmj_text) {}
void Frame(tarmj_props*, uint8_t*) {}
int32_t Count(tarmj_props*) {
  return 0;
}
void Item(tarmj_props*, tarmj_props_item*) {}
void Nothing(tarmj_props*) {}
int32_t Score(tarmj_props*, tarmj_props_score*) {
  return 0;
}
void Gif(tarmj_props*, int32_t, int32_t) {}
void Flag(tarmj_props*, int32_t) {}
int32_t Video(tarmj_props*, int32_t, int32_t, int32_t) {
  return 0;
}
void Exit(tarmj_props*, int32_t*) {}

constexpr tarmj_props_table kTable = {
    FAKE_PROPS_MODE == FAKE_OTHER_ABI ? TARMJ_PROPS_ABI + 1 : TARMJ_PROPS_ABI,
    Create,
    Destroy,
    Initdll,
    GetBaoInfo,
    SetUserinfo,
    Seat,
    RecState,
    Text,
    Frame,
    Count,
    Item,
    Nothing,
    Score,
    Gif,
    Flag,
    Flag,
    Flag,
    Nothing,
    Video,
    Flag,
    Exit,
};

}  // namespace

// The table is given for any version asked: telling a version apart is the client's work.
// The library without an entry exports it under another name.
#if FAKE_PROPS_MODE == FAKE_NO_ENTRY
#define FAKE_ENTRY tarmj_props_entry_elsewhere
#else
#define FAKE_ENTRY tarmj_props_entry
#endif
extern "C" __attribute__((visibility("default"))) const tarmj_props_table* FAKE_ENTRY(uint32_t) {
  return FAKE_PROPS_MODE == FAKE_NO_TABLE ? nullptr : &kTable;
}
