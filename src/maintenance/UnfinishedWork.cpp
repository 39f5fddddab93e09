#include "maintenance/UnfinishedWork.h"

#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString JournalPrefix = QStringLiteral("Unfinished-");
const QString JournalSuffix = QStringLiteral(".journal");
// Put before the suffix of a journal whose unsettled work the user has been told about.
const QString ToldMark = QStringLiteral(".told");
// A text cut short stops at most this many characters into a value (as in "fals").
constexpr qsizetype kLongestLiteral = 5;

RuntimeError journalError(const QString& path) {
    return RuntimeError(rterr::PathFileAccessError, QStringLiteral("The journal of the operation could not be "
                                                                   "written: ") +
                                                        QString::fromLocal8Bit(std::strerror(errno)) +
                                                        QStringLiteral(": ") + path);
}

// A journal is written whole by one write: a text that is the start of one was cut short there. The parser
// stops at the end of such a text, or within its last value.
bool cutShort(const QByteArray& text, const QJsonParseError& error) {
    if (text.isEmpty())
        return true;
    return text.startsWith('{') && error.error != QJsonParseError::GarbageAtEnd &&
           error.offset >= text.size() - kLongestLiteral;
}

qint64 nanoseconds(const struct timespec& time) {
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The file's (a link's own) status, false when it cannot be read.
bool statusOf(const QString& path, struct stat& status) {
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

UnfinishedJournal readJournal(const QString& path) {
    UnfinishedJournal journal;
    journal.path = path;
    journal.told = path.endsWith(ToldMark + JournalSuffix);
    // Marking it told stamps it with that moment; one marked by an earlier version bears the moment it was
    // written, before anything of its work was made.
    struct stat status {};
    if (journal.told && statusOf(path, status))
        journal.toldAt = nanoseconds(status.st_mtim);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return journal;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return journal;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        if (cutShort(text, error))
            journal.reading = UnfinishedJournal::Reading::CutShort;
        return journal;
    }
    const QJsonValue kind = document.object().value(QStringLiteral("kind"));
    if (!document.isObject() || !kind.isString())
        return journal;
    journal.reading = UnfinishedJournal::Reading::Read;
    journal.kind = kind.toString();
    journal.details = document.object();
    return journal;
}

} // namespace

UnfinishedWork::UnfinishedWork(const QString& kind, QJsonObject details) {
    details.insert(QStringLiteral("kind"), kind);
    const QByteArray text = QJsonDocument(details).toJson(QJsonDocument::Compact);
    QByteArray name =
        QFile::encodeName(programFolder() + u'/' + JournalPrefix + QStringLiteral("XXXXXX") + JournalSuffix);
    // mkstemps creates the file 0600.
    const int fd = ::mkstemps(name.data(), int(JournalSuffix.size()));
    if (fd < 0)
        throw journalError(QFile::decodeName(name));
    m_path = QFile::decodeName(name);
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        const RuntimeError error = journalError(m_path);
        ::unlink(name.constData());
        throw error;
    }
}

UnfinishedWork::~UnfinishedWork() {
    ::unlink(QFile::encodeName(m_path).constData());
}

QList<UnfinishedJournal> UnfinishedJournals() {
    QList<UnfinishedJournal> journals;
    // System entries too, so that one that cannot be opened (a broken link) is not passed over.
    const QStringList names =
        QDir(programFolder())
            .entryList({JournalPrefix + u'*' + JournalSuffix}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        journals.append(readJournal(programFolder() + u'/' + name));
    return journals;
}

QString MarkJournalTold(const UnfinishedJournal& journal) {
    const QString told = journal.path.chopped(JournalSuffix.size()) + ToldMark + JournalSuffix;
    const QByteArray name = QFile::encodeName(told);
    if (::rename(QFile::encodeName(journal.path).constData(), name.constData()) != 0)
        return QString();
    // Stamped with the moment the user was told; a journal whose stamp cannot be set bears the moment it was
    // written, which leaves everything its work made.
    ::utimensat(AT_FDCWD, name.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
    return told;
}

bool ChangedSince(const QString& path, qint64 moment) {
    // The status change time follows every creation, write and rename and cannot be set back; the modification
    // time survives a copy of the folder that keeps it, which sets the status change time anew.
    struct stat status {};
    return !statusOf(path, status) || std::max(nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)) > moment;
}
