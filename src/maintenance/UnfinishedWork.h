#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The names of the details a journal holds; the operations write them and the next start reads them.
namespace JournalKey {
inline const QString Account = QStringLiteral("account");
inline const QString Existing = QStringLiteral("existing");
inline const QString File = QStringLiteral("file");
inline const QString Folder = QStringLiteral("folder");
inline const QString From = QStringLiteral("from");
inline const QString Replacing = QStringLiteral("replacing");
inline const QString RemoveFile = QStringLiteral("removeFile");
inline const QString RowExisted = QStringLiteral("rowExisted");
inline const QString Source = QStringLiteral("source");
inline const QString Target = QStringLiteral("target");
inline const QString To = QStringLiteral("to");
} // namespace JournalKey

// A maintenance operation under way, written down in a journal file of the program folder (0600) before it
// creates anything and removed when it has ended, done or undone. A journal still there at start-up is the
// mark of a run that was killed in the middle: RecoverUnfinishedWork settles what it left.
class UnfinishedWork {
public:
    // The operations that leave something to settle, with the details their journals hold (local paths).
    static constexpr char Backup[] = "backup";                     // folder: the folder still being built
    static constexpr char MasterMove[] = "master-move";            // from, to: the master database's files
    static constexpr char UserDBMove[] = "user-database-move";     // account, source, target, replacing
    static constexpr char UserDBExport[] = "user-database-export"; // target, replacing, folder ("" when none made)
    static constexpr char AccountCreation[] = "account-creation";  // account, folder, file (its database's name)
    // account, file (its database), removeFile (whether that goes too), folder (its browser data)
    static constexpr char AccountRemoval[] = "account-removal";
    // account, rowExisted, folder, file (the name its database is to get); journals of earlier versions hold
    // existing (the names of its kind that were there before) instead of file
    static constexpr char AccountConversion[] = "account-conversion";

    // Writes the journal of an operation of this kind; raises RuntimeError when it cannot.
    UnfinishedWork(const QString& kind, QJsonObject details);
    ~UnfinishedWork();
    UnfinishedWork(const UnfinishedWork&) = delete;
    UnfinishedWork& operator=(const UnfinishedWork&) = delete;

private:
    QString m_path;
};

// A journal left by a killed run.
struct UnfinishedJournal {
    enum class Reading {
        Read,
        CutShort,   // cut short while it was written: nothing was made yet
        Unreadable, // it cannot be opened, or holds something that is no journal
    };
    QString path;
    Reading reading = Reading::Unreadable;
    QString kind; // "" unless read
    QJsonObject details;
    bool told = false; // the user has been told that its work could not be settled
    // When it was marked told, in nanoseconds since the epoch: whatever changed after that was not made by its
    // work, which had ended before that start.
    qint64 toldAt = 0;
};

// Whether the file at path (a link itself, not what it points to) was created, written, renamed or copied after
// the moment, in nanoseconds since the epoch; true for a path that cannot be read, which cannot be shown older.
bool ChangedSince(const QString& path, qint64 moment);

// The journals in the program folder, oldest name first.
QList<UnfinishedJournal> UnfinishedJournals();

// Marks a journal not yet told, whose work could not be settled, as told to the user, stamped with that moment; its
// new path ("" when it could not be marked).
QString MarkJournalTold(const UnfinishedJournal& journal);
