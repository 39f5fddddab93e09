#pragma once

// The number of disk syncs (fsync, fdatasync) this process has asked for so far, the database engine's
// included. Linking DiskSyncCounter.cpp into a program puts the counting in front of the C library's calls.
int DiskSyncCount();

// The name of the benchmark counter that holds the syncs per timed write.
inline constexpr const char* SyncsPerWriteCounter = "syncs per write";
