#pragma once

#include "platform/browser/PageSnapshot.h"
#include "userdb/clsAutoFillTableType.h"

#include <QList>
#include <QString>
#include <QUrl>

// The steps of a login being recorded, built from the user's actions on the page. Each newly watched page
// starts the list afresh with its first recorded action, so a finished recording holds the actions of the
// page that was left by the login, and its start step.
class LoginRecording {
public:
    enum class Outcome {
        Ignored,    // not an action a login is made of
        Recorded,   // a new step
        Updated,    // the step of the same element took the element's new state
        Completed,  // the page, or the frame document holding the steps, was left after a login was recorded;
                    // the start step is appended
        Incomplete, // that was left before a login was recorded; the next page is watched afresh
    };

    QString ServiceName;
    QList<clsAutoFillTableType> RecordedSteps;
    // The action steps recorded on the page watched now.
    qint16 RecordedStepCount = 0;

    // A new page is watched: its first action replaces the steps of the page before.
    void startPage() { RecordedStepCount = 0; }
    void clear();

    // One user action. boundField is the password-screen field whose text a drop carried (-1 for none, and
    // for every other action); recordingStatus is gRecordingStatus (nothing is recorded while the user
    // answers a network password dialog); pageAddress is the address of the page being watched.
    Outcome UserHasActioned(const PageEvent& event, qint16 boundField, qint32 recordingStatus,
                            const QString& pageAddress);

    // The start step of a login behind the network password dialog; the steps become that step alone. The
    // address is the page shown once the login was done; askedAt an address of the site the user gave the
    // service's user name and password to in the dialog (the one the user chose, where several were), kept as its
    // site. False, recording nothing, when askedAt is not an
    // address (the program saw no such request): the replay would not know which site to answer.
    bool recordNetworkLogin(const QString& address, const QUrl& askedAt);

private:
    static bool recordsClick(const PageElement& element);
    Outcome record(const PageEvent& event, qint16 boundField);
    // True when a step of the page watched now was recorded in that document.
    bool holdsRecordedStep(int frame) const;
    bool loginRecorded() const;
    clsAutoFillTableType startStep(const QString& address, const QString& type) const;
    void appendStartStep(const QString& address, const QString& type);
};
