// Pictures decoded ahead: the pictures a hand shows, decoded a few at a time in idle moments
// after the login, so that no frame's handling and no repaint waits for a picture to be
// decoded. Nothing is decoded before the connection: start-up decodes only what it shows.
#pragma once

#include <cstddef>
#include <string>

// Queues the pictures a hand shows, in the order a hand first needs them, once in the
// program's run (a reconnect finds them queued or decoded already).
void QueueHandPictures();
// Queues a window picture to be stretched ahead over widthPx x heightPx, the size a window
// paints it at, after the pictures queued so far; once in the program's run for each size.
void QueueStretchedAhead(const std::string& name, int widthPx, int heightPx);
// Queues the tiles' faces to be stretched ahead to the sizes a hand first draws them at in
// its repaints, at the layout's scale: the own hand standing, and at the hand's end every
// seat's hand laid open. After the pictures queued so far, once in the program's run.
void QueueTileCopiesAhead();
// How many pictures wait in the queue.
std::size_t PicturesWaiting();
// Decodes the next few waiting pictures: one idle step.
void DecodeSomeAhead();
// Empties the queue, as at the program's start.
void ClearDecodeAhead();
