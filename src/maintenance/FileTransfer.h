#pragma once

#include <QString>

// File work of the maintenance windows, on database files: a file is its main file plus the logs the engine
// keeps beside it, so a copy is made once the main file holds every commit, and a file removed goes with its
// logs. A copy is written whole under a temporary name in the destination's
// folder and only then renamed into place, so no reader ever sees half a file and a failure leaves the
// destination as it was. Files are created 0600 and folders 0700. Paths are local or stored ("\") form.
// Failures raise RuntimeError.

// A copy put in place at its destination. Until keep() the file it replaced (when it was allowed to replace
// one) is kept aside, so undo() can put everything back as it was.
class PlacedCopy {
public:
    // Copies source to destination, once the logs of both are written into them (raises when one cannot be: a
    // file in use). A destination that is the source itself (the same file however it is
    // spelled) is refused, and so is an existing destination unless replace is set.
    static PlacedCopy place(const QString& source, const QString& destination, bool replace);

    PlacedCopy(PlacedCopy&& other) noexcept;
    PlacedCopy& operator=(PlacedCopy&&) = delete;
    // A copy neither kept nor undone is undone.
    ~PlacedCopy();

    // The copy stays; the file it replaced is deleted.
    void keep();
    // The copy is removed and the replaced file put back; nothing raised.
    void undo() noexcept;

private:
    PlacedCopy(QString destination, QString replaced);
    QString m_destination;
    QString m_replaced; // local path of the replaced file set aside, "" when none
    bool m_open = true;
};

// Settles what a place() under way when its process was killed left at destination: its temporary file goes;
// with keep a copy in place stays and the file it replaced goes, else the copy goes, with any log of it, and the
// replaced file comes back. replacing tells whether the destination existed before the copy began.
void SettleInterruptedCopy(const QString& destination, bool replacing, bool keep);

// Creates the folder (its parent must exist); an existing folder is a failure.
void CreateNewFolder(const QString& path);

// Deletes a database file whose copy now stands for it, with its logs; a file open in this process, or beside
// which a log holds commits made since the copy, is not deleted (3218).
void DeleteDatabaseFile(const QString& path);
