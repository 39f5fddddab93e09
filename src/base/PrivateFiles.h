#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// Folders and files that hold the program's data are its owner's alone: folders 0700, files 0600, given
// those modes when they are created, never widened in between. Paths are local ("/"-separated).

// Creates the folder and any missing parent, each 0700; true when the folder exists afterwards.
bool makePrivateFolder(const QString& path);

// Creates a new, empty file 0600; false (errno set) when it exists already or cannot be made.
bool createPrivateFile(const QString& path);

// A file written aside, 0600, in the destination's folder and put in place whole by commit, replacing any
// file of that name; nothing is left behind when it is not committed.
class PrivateSaveFile {
public:
    explicit PrivateSaveFile(const QString& path);

    bool open();
    bool write(const QByteArray& bytes);
    // Flushes the data to the disk, then renames it over the destination.
    bool commit();
    QString errorString() const;

private:
    QString m_path;
    QTemporaryFile m_file;
    QString m_error;
};
