#pragma once

#include "platform/jetv1/V1Database.h"

#include <chrono>

// Version-1 files are read by a small program of their own, run as a child process for each file: a
// damaged file that crashes mdbtools, ends its process, hangs it or makes it take ever more memory then
// fails to open, and the program goes on.
namespace jetv1 {

// The reader program's file name, installed beside the program.
inline constexpr char ReaderProgramName[] = "tarvik-v1reader";

struct ReaderLimits {
    std::chrono::milliseconds time{30000};  // wall-clock time and, rounded up, processor time
    qint64 memoryBytes = qint64(512) << 20; // address space
};

// Opens the file by reading all its tables in the reader. Errors as Opener says; a reader that crashes,
// is stopped by a limit, cannot be started or answers nonsense gives 3049 naming the file.
std::unique_ptr<Database> OpenInReaderProcess(const QString& path, const QString& password);

// The reader run, and its limits: beside the running program unless set (the empty text restores it).
void SetReaderProgram(const QString& program);
void SetReaderLimits(const ReaderLimits& limits);

} // namespace jetv1
