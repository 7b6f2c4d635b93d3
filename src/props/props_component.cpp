// The program-wide link to the props component.
#include "props/props_component.h"

std::unique_ptr<PropsComponent> Prop_GameDll;
Integer Prop_GameDllState = 0;

void InitPropsState() {
  Prop_GameDll.reset();
  Prop_GameDllState = 0;
}
