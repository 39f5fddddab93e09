/*
 * Copies, swaps and deletes database files in steps that can be undone. PlacedCopy::place merges
 * logs, writes a temporary copy beside the destination, sets an existing destination aside, and
 * renames the copy in. The returned object then owns the outcome: keep() drops the set-aside file,
 * while undo() or the destructor restores it. SettleInterruptedCopy reaches the same two outcomes
 * from the file names alone, so the naming constants here are a contract between both paths.
 */
#include "maintenance/FileTransfer.h"

#include "base/FileIdentity.h"
#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"
#include "platform/jet/Database.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "storage/basFileHandling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copying goes in pieces of 1 MiB (1 << 20 = 1,048,576 bytes), so memory use does not grow with
// the database.
constexpr qint64 kChunk = 1 << 20;

// Translates an errno value into the program's own error numbers. A code without its own case,
// such as ENOSPC for a full disk, becomes PathFileAccessError, and the system's text still names
// the cause.
RuntimeError errnoError(int code, const QString& path) {
    const qint32 number = code == ENOENT                      ? rterr::PathNotFound
                          : code == EEXIST                    ? rterr::FileAlreadyExists
                          : (code == EACCES || code == EPERM) ? rterr::PermissionDenied
                                                              : rterr::PathFileAccessError;
    return RuntimeError(number, QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(": ") + path);
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as an entry
// occupying the name.
bool entryExists(const QString& local) {
    struct stat info {};
    return ::lstat(QFile::encodeName(local).constData(), &info) == 0;
}

// For a destination "m.mdb" the temporary file is "m.mdb.tmp-" plus six random characters, and the
// replaced file has that same name plus ".replaced". SettleInterruptedCopy recognises leftovers by
// these lengths and endings, so changing one means changing how it matches.
const QString TemporaryMark = QStringLiteral(".tmp-");
constexpr qsizetype kTemporaryRandomLength = 6;
const QString ReplacedMark = QStringLiteral(".replaced");

// A new empty file beside `beside`, open for writing, 0600; its descriptor, and its path in path.
int createTemporaryBeside(const QString& beside, QString& path) {
    // mkstemp overwrites the trailing X characters in this buffer with the random part, which is
    // why the final path is read back from it afterwards.
    QByteArray name = QFile::encodeName(beside + TemporaryMark) + QByteArray(kTemporaryRandomLength, 'X');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw errnoError(errno, beside);
    path = QFile::decodeName(name);
    return fd;
}

// write may accept fewer bytes than asked, so the loop advances by what was taken: of 1,048,576
// bytes with 400,000 written, 648,576 remain for the next call. A call interrupted by a signal is
// simply repeated.
void writeAll(int fd, const char* data, qint64 size, const QString& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw errnoError(errno, path);
        }
        data += written;
        size -= written;
    }
}

// Copies the source into a new temporary file beside the destination; the temporary file's path.
QString writeTemporaryCopy(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw RuntimeError(rterr::PathFileAccessError, in.errorString() + QStringLiteral(": ") + source);
    QString temporary;
    const int fd = createTemporaryBeside(destination, temporary);
    try {
        for (;;) {
            const QByteArray chunk = in.read(kChunk);
            // An empty chunk means either the end of the file or a read error; without the error
            // check a truncated copy would pass as complete.
            if (chunk.isEmpty()) {
                if (in.error() != QFileDevice::NoError)
                    throw RuntimeError(rterr::PathFileAccessError, in.errorString() + QStringLiteral(": ") + source);
                break;
            }
            writeAll(fd, chunk.constData(), chunk.size(), temporary);
        }
        // The data is forced to disk before the caller renames the file, so the final name does
        // not come to stand for contents still waiting in memory.
        if (::fsync(fd) != 0)
            throw errnoError(errno, temporary);
        if (::close(fd) != 0) {
            // The code is saved first because unlink may overwrite errno.
            const int code = errno;
            ::unlink(QFile::encodeName(temporary).constData());
            throw errnoError(code, temporary);
        }
        return temporary;
    } catch (const RuntimeError&) {
        ::close(fd);
        ::unlink(QFile::encodeName(temporary).constData());
        throw;
    }
}

// Renames a file set aside back to its own name; when that fails it stays under the aside name, not lost.
void putBack(const QString& aside, const QString& original) noexcept {
    // Errors stop here because undo() is noexcept and runs from the destructor, where an escaping
    // exception would end the program.
    try {
        RenameFileNoReplace(aside, original);
    } catch (const RuntimeError&) {
    }
}

} // namespace

PlacedCopy PlacedCopy::place(const QString& source, const QString& destination, bool replace) {
    const QString from = toLocalPath(source);
    const QString to = toLocalPath(destination);
    if (!QFileInfo(from).isFile())
        throw RuntimeError(rterr::FileNotFound, QStringLiteral("File not found: ") + source);
    // Refused before anything is touched: with replace set, the source would otherwise be set
    // aside as its own destination.
    if (isSameFile(from, to))
        throw RuntimeError(rterr::PathFileAccessError,
                           QStringLiteral("The destination is the source file itself: ") + destination);
    // Remembered once, because it decides both whether replace is needed and whether a file must
    // be set aside before the rename.
    const bool replacing = entryExists(to);
    if (replacing && !replace)
        throw RuntimeError(rterr::FileAlreadyExists, QStringLiteral("File already exists: ") + destination);

    // The main file alone is copied, so it must hold every commit; a file replaced is set aside whole.
    jet::Database::WriteLogIntoFile(from);
    if (replacing)
        jet::Database::WriteLogIntoFile(to);
    // A log left beside a file that is gone would be rolled into the copy the next time it is opened.
    jet::Database::RemoveLogs(to);
    // The slow part, copying, finishes before the destination is touched; from here on there are
    // only renames within one folder.
    const QString temporary = writeTemporaryCopy(from, to);
    QString aside;
    try {
        if (replacing) {
            // The aside name is built from the temporary name, so it inherits the random part that
            // mkstemp made unique.
            aside = temporary + ReplacedMark;
            RenameFileNoReplace(to, aside);
        }
        RenameFileNoReplace(temporary, to);
    } catch (const RuntimeError&) {
        ::unlink(QFile::encodeName(temporary).constData());
        // aside is filled in before its rename runs, so a non-empty value does not prove the file
        // was moved; its presence on disk does.
        if (!aside.isEmpty() && entryExists(aside))
            putBack(aside, to);
        throw;
    }
    return PlacedCopy(to, aside);
}

PlacedCopy::PlacedCopy(QString destination, QString replaced)
    : m_destination(std::move(destination)), m_replaced(std::move(replaced)) {}

PlacedCopy::PlacedCopy(PlacedCopy&& other) noexcept
    : m_destination(std::move(other.m_destination)), m_replaced(std::move(other.m_replaced)), m_open(other.m_open) {
    // The moved-from object must stop being open, or its destructor would undo the copy that the
    // new object now owns.
    other.m_open = false;
}

PlacedCopy::~PlacedCopy() {
    undo();
}

void PlacedCopy::keep() {
    if (!m_open)
        return;
    // Cleared first, so a later undo() or the destructor leaves the kept copy alone.
    m_open = false;
    if (!m_replaced.isEmpty())
        ::unlink(QFile::encodeName(m_replaced).constData());
}

void PlacedCopy::undo() noexcept {
    if (!m_open)
        return;
    m_open = false;
    // The copy has to leave the name before the replaced file can return, since putBack does not
    // rename over an existing file.
    jet::Database::Remove(m_destination);
    if (!m_replaced.isEmpty())
        putBack(m_replaced, m_destination);
}

void SettleInterruptedCopy(const QString& destination, bool replacing, bool keep) {
    const QFileInfo target(toLocalPath(destination));
    const QString folder = target.absolutePath() + u'/';
    const QString temporaryStart = target.fileName() + TemporaryMark;
    QString aside;
    // Hidden entries are included because a destination whose name begins with a dot gives
    // temporary files that do too.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(temporaryStart))
            continue;
        const QString random = name.mid(temporaryStart.size());
        // Six characters after the mark is an unfinished or unplaced copy; 6 + 9 = 15 ending in
        // ".replaced" is the original set aside. Names of other lengths are left alone.
        if (random.size() == kTemporaryRandomLength)
            ::unlink(QFile::encodeName(folder + name).constData());
        else if (random.size() == kTemporaryRandomLength + ReplacedMark.size() && random.endsWith(ReplacedMark))
            aside = folder + name;
    }
    const QString placed = target.absoluteFilePath();
    // With keep but nothing at the destination, the process stopped between the two renames, so
    // control falls through and the set-aside file is brought back.
    if (keep && entryExists(placed)) {
        if (!aside.isEmpty())
            ::unlink(QFile::encodeName(aside).constData());
        return;
    }
    if (!aside.isEmpty()) {
        jet::Database::Remove(placed);
        RenameFileNoReplace(aside, placed);
    } else if (!replacing && !keep) {
        jet::Database::Remove(placed);
    }
}

void CreateNewFolder(const QString& path) {
    const QString local = toLocalPath(path);
    if (::mkdir(QFile::encodeName(local).constData(), 0700) != 0)
        throw errnoError(errno, path);
}

void DeleteDatabaseFile(const QString& path) {
    const QString local = toLocalPath(path);
    // Its copy was made from the main file alone: a log now beside it holds commits the copy lacks, and a
    // connection that has it open may still add some.
    if (jet::Database::IsOpenHere(local) || jet::Database::HasLog(local))
        jet::raise(jet::err::CurrentlyLocked, path);
    if (!jet::Database::Remove(local))
        throw errnoError(errno, path);
}
