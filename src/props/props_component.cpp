// The program-wide link to the props component.
#include "props/props_component.h"

std::unique_ptr<PropsComponent> Prop_GameDll;
Integer Prop_GameDllState = 0;

bool PropsActive() {
  return Prop_GameDllState > 0 && Prop_GameDll;
}

void InitPropsState() {
  Prop_GameDll.reset();
  Prop_GameDllState = 0;
}

void InitGameDll() {
  // PENDING: the prop-bank picture, key preview, a seeded generator and empty prop arrays;
  // when no object exists, the client is at a table and the component's file exists: the
  // component registered and created (state -1 meanwhile) and its Initdll called; a refusal
  // leaves state 0 and no object, success state 1, or 2 with treasure-chest data.
}

void ExitGameDll(Integer) {
  // PENDING: while Prop_GameDllState >= 1: the component's InitExit(flag), Prop_GameDllState
  // and g_bPropPump 0, TimerProp, the chest countdown and the prize animation stopped,
  // ImgProp(1..) unloaded, ImgProp(0) hidden and disabled, LbProp cleared and hidden.
}
