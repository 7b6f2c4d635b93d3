// Start-up: the main window's load, the program's only entry. It reads the hall's command
// line, sizes and scales the window, lays it out, builds the login frame, starts the
// connection and hands over to the scheduler and the hall's messages.
#pragma once

class MainFormT;

// The main window's Load handler; runs once.
void MainForm_Form_Load();

// Connects to the game server the command line named: directly with the login task armed,
// through the proxy (whose handshake sends the login and starts the scheduler), or not at
// all for an unknown proxy kind.
void StartConnection(MainFormT& f);
