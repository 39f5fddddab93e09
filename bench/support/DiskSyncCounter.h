#pragma once

// The number of disk syncs (fsync, fdatasync) this process has asked for so far, the database engine's
// included. Linking DiskSyncCounter.cpp into a program puts the counting in front of the C library's calls.
int DiskSyncCount();
