/*
 * Runs the reader program once for each file to open and turns its answer into a Database held in
 * memory. The password goes to the child's input, the answer collects from its output, and
 * ReadAnswer decodes it only after a normal exit with code 0. The program path and the limits are
 * shared state of the process, read when a run starts, so a change applies from the next open on.
 */
#include "platform/jetv1/ReaderProcess.h"

#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jetv1/ReaderProtocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>

namespace jetv1 {

namespace {

// An answer holds the file's texts once more, in UTF-16 with their lengths: far less than this.
constexpr qint64 AnswerBytesPerFileByte = 16;
// Keeps the limit workable for tiny files. A 2 MiB file may give 1 + 16 * 2 = 33 MiB of answer.
constexpr qint64 AnswerBytesAtLeast = qint64(1) << 20;
constexpr int PollMilliseconds = 50;

QString& readerProgram() {
    static QString program;
    return program;
}

ReaderLimits& readerLimits() {
    static ReaderLimits limits;
    return limits;
}

QString programToRun() {
    if (!readerProgram().isEmpty())
        return readerProgram();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(ReaderProgramName));
}

// Runs in the child between fork and exec: only system calls.
void limitChild(rlim_t seconds, rlim_t bytes) {
    const rlimit cpu{seconds, seconds};
    const rlimit memory{bytes, bytes};
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &noCore);
}

[[noreturn]] void failedReader(const QString& path) {
    jet::raise(jet::err::CorruptDatabase, path);
}

// The reader's whole answer, or a failure when it stops any other way than by ending normally.
QByteArray runReader(const QString& path, const QString& password) {
    const ReaderLimits limits = readerLimits();
    // Rounds up: 1500 ms gives 2 s, and 1 ms still gives 1 s rather than none.
    const auto seconds = rlim_t((limits.time.count() + 999) / 1000);
    const auto bytes = rlim_t(limits.memoryBytes);
    const qint64 answerLimit = AnswerBytesAtLeast + AnswerBytesPerFileByte * QFileInfo(path).size();

    QProcess reader;
    reader.setProgram(programToRun());
    reader.setArguments({path});
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.setChildProcessModifier([seconds, bytes] { limitChild(seconds, bytes); });
    reader.start();
    if (!reader.waitForStarted())
        failedReader(path);
    WritePassword(reader, password);
    // Marks the end of the input, so the reader cannot wait for more.
    reader.closeWriteChannel();

    QByteArray answer;
    const QDeadlineTimer deadline(limits.time);
    bool finished = false;
    // Draining the output between short waits lets the size limit stop a reader that is still
    // writing.
    while (!finished && !deadline.hasExpired() && answer.size() <= answerLimit) {
        finished = reader.waitForFinished(PollMilliseconds);
        answer += reader.readAllStandardOutput();
    }
    if (!finished) {
        reader.kill();
        // Waits for the killed child to end before the QProcess is destroyed.
        reader.waitForFinished();
        failedReader(path);
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        failedReader(path);
    return answer;
}

} // namespace

std::unique_ptr<Database> OpenInReaderProcess(const QString& path, const QString& password) {
    return std::make_unique<ReadDatabase>(ReadAnswer(runReader(path, password), path));
}

void SetReaderProgram(const QString& program) {
    readerProgram() = program;
}

void SetReaderLimits(const ReaderLimits& limits) {
    readerLimits() = limits;
}

} // namespace jetv1
