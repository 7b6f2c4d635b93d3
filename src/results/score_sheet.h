// What the score sheet gives the other subsystems.
#pragma once

// Composes and shows the hand's score sheet, ends the scheduler's hand-end hold and, unless
// watching, starts the ready countdown.
void ShowScore();
