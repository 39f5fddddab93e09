#include "maintenance/UnfinishedWork.h"

#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const QString JournalPrefix = QStringLiteral("Unfinished-");
const QString JournalSuffix = QStringLiteral(".journal");

RuntimeError journalError(const QString& path) {
    return RuntimeError(rterr::PathFileAccessError, QStringLiteral("The journal of the operation could not be "
                                                                   "written: ") +
                                                        QString::fromLocal8Bit(std::strerror(errno)) +
                                                        QStringLiteral(": ") + path);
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
    const QStringList names =
        QDir(programFolder()).entryList({JournalPrefix + u'*' + JournalSuffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        UnfinishedJournal journal;
        journal.path = programFolder() + u'/' + name;
        QFile file(journal.path);
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject details = QJsonDocument::fromJson(file.readAll()).object();
            journal.kind = details.value(QStringLiteral("kind")).toString();
            journal.details = details;
        }
        journals.append(journal);
    }
    return journals;
}
