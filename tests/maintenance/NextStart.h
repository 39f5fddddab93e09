#pragma once

#include "FileCallHooks.h"

#include <QString>
#include <QStringList>
#include <functional>

// Starts of the program as a test makes them, after a run that was killed.

// Closes the master database and opens the one the data file names, as a start does.
void reopenMasterDBAsAtStart();
// Settles what a run left, opens the master database and writes back the logs left beside the accounts'
// databases, as a start does.
void startAgain();
// The master database the data file names for the next start, as a local path.
QString recordedMasterDB();
// Runs operation in a child process that starts as the program does and is killed at point, then starts
// again as the program does: what was left unfinished is settled and the master database opened. True
// when the child was killed at point.
bool killedRunThenNextStart(const FileCallPoint& point, const std::function<void()>& operation);
// The same, the child killed just before the number-th file-system call of operation, which runs after prepare.
bool killedRunThenNextStart(int number, const std::function<void()>& prepare, const std::function<void()>& operation);
// The killed run alone: the start after it is the test's own.
bool killedRun(int number, const std::function<void()>& prepare, const std::function<void()>& operation);
bool killedRun(const FileCallPoint& point, const std::function<void()>& operation);
// What an unfinished operation would leave under the folder (hidden, temporary and set-aside files,
// unfinished folders, journals), as paths.
QStringList unfinishedWorkLeftIn(const QString& localFolder);
