// One call that puts the whole program-wide state back to its start values.
#pragma once

// Table model, connection, task and window state, sound switches and paths, picture id
// tables and the props component's link: every program-wide variable to its start value.
// Tests call it before each test; program-wide state otherwise outlives a test.
void InitProgramState();
