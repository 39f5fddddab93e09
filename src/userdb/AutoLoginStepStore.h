#pragma once

#include "userdb/ServiceRecord.h"
#include "userdb/clsAutoFillTableType.h"

#include <QList>
#include <QString>
#include <functional>

// Results: 0 done, 4 nothing matched (no steps, or no start step), 1 refused or failed (a message was shown).

// Replaces the recorded steps of every service named in steps with steps, in one transaction: on a failure
// the old recording stays.
qint32 SaveAutoLoginFields(const QList<clsAutoFillTableType>& steps);
// The service's steps by ascending position. A text or password box of the page takes the value shown in
// the password screen's field it is bound to. steps is replaced only on 0. Where the file is damaged, the steps
// are those it still gives, and the damage is told once a session instead of as an error.
qint32 LoadAutoLoginFields(const QString& serviceName, QList<clsAutoFillTableType>& steps);
// The three auto-login settings of rec into the current ISPDetails2 row.
qint32 SaveAutoLoginStatus(const ServiceRecord& rec);
// A new recording of rec's service: its old steps are replaced by steps and rec's three auto-login settings
// are written, all in one transaction; on a failure (reported) nothing changes.
qint32 ReplaceAutoLoginRecording(const ServiceRecord& rec, const QList<clsAutoFillTableType>& steps);
// The recording of rec's service is erased and rec's settings written, in one transaction.
qint32 EraseAutoLoginRecording(const ServiceRecord& rec);
// The start step's address and login type (2 network dialog, 1 web page); on 4 url is "".
qint32 GetAutoLoginURLAndType(const QString& serviceName, QString& url, qint16& loginType);
qint32 SetAutoLoginURL(const QString& serviceName, const QString& url);
qint32 RenameAutoLoginService(const QString& oldName, const QString& newName);
qint32 DeleteAutoLoginFields(const ServiceRecord& rec);

// The text the password screen shows in its box for a field index (0 to 34). The password screen registers
// itself; until then the shown text is that of gCurrentServiceRecord, decrypted.
using ShownFieldText = std::function<QString(int fieldIndex)>;
void SetShownFieldTextSource(ShownFieldText source);
// Every text or password box step bound to a field of the screen takes that field's shown text, as the
// loader gives it (a recording tested before it is saved).
void TakeShownFieldValues(QList<clsAutoFillTableType>& steps);

// Deletes every step row of the service inside the caller's transaction; the number of rows deleted.
int removeAutoLoginRows(const QString& serviceName);
// Moves every step row of oldName to newName inside the caller's transaction; the number of rows moved.
int renameAutoLoginRows(const QString& oldName, const QString& newName);
