// The main window's event table: where each of its events is bound to the procedure that
// handles it. It stands above every subsystem, so only the program's entry and the tests
// that want the wired window include it.
#pragma once

class MainFormT;
class huifu;

// Binds every event of the main window that the program handles.
void BindMainFormEvents(MainFormT& f);
// Binds only the game server link's two events, for tests that drive the link on an
// otherwise bare window.
void BindLinkEvents(MainFormT& f);

// Binds the quick-phrase window's double clicks, which send the chosen phrase.
void BindQuickPhraseEvents(huifu& w);

// Main windows created from now on have their events bound before they load, so their
// load is start-up (the program, and the tests of start-up and the main loop); so have the
// quick-phrase windows.
void UseWiredMainForm();
// Main windows (and quick-phrase windows) created from now on are bare: no event bound,
// nothing runs at load. Tests
// of single subsystems use the bare window and call its procedures themselves.
void UseBareMainForm();
