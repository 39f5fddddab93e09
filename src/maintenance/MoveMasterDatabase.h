#pragma once

#include <QString>

// MoveMasterDatabase results.
constexpr qint16 MasterMoved = 0;
constexpr qint16 MasterMoveRefused = 1; // refused or declined; the user has been told
constexpr qint16 MasterMoveFailed = 3;  // failed and undone; the user has been told

// Moves the open master database into folder (typed by the user) under its own file name: copies it, points
// its accounts' relative locations at their files from the new folder, records the new place in the data
// file, opens the moved file, and deletes the old file only once the moved file is the one open. A failure
// removes the copy and reopens the old file, recording it again when the data file already named the copy.
qint16 MoveMasterDatabase(const QString& folder);
