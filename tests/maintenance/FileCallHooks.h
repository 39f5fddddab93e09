#pragma once

#include <functional>
#include <string>

// A point of an operation, named by a file-system call the operation makes there: the call ("rename",
// "renameat2", "unlink", "mkdir", "open" for the database library's opens, or "fsync" for a sync of the file), how the
// path it names ends (the new name of a rename), and whether the point is just before the call or just after it
// succeeded. The program is not told.
struct FileCallPoint {
    const char* call;
    std::string pathEnd;
    bool after;
};

// Runs action the first time the process reaches point, then forgets it.
void onFileCall(const FileCallPoint& point, std::function<void()> action);

// Runs operation in a child process that is killed (SIGKILL) at point. True when it was killed there; false
// when the child ended without reaching point.
bool runKilledAt(const FileCallPoint& point, const std::function<void()>& operation);
// Runs operation in a child process that is killed (SIGKILL) once it is done, before anything it left open
// is closed. True when it was killed.
bool runThenKilled(const std::function<void()>& operation);
// Runs prepare, then operation, in a child process that is killed (SIGKILL) just before the number-th (from 1)
// file-system call operation makes, of those named above. True when it was killed there; false when operation
// ended first.
bool runKilledAtFileCall(int number, const std::function<void()>& prepare, const std::function<void()>& operation);
