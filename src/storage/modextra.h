#pragma once

#include <QString>

// The folder chooser every backup, export, import and move window uses; the chosen folder's path,
// or "" when the user cancels.
QString BrowseForFolder();

// The new text of a numeric box whose up (up True) or down button was pressed with mouse button
// `button` (1 left: a step of 1; 2 right: a step of 10; any other: no step). The bound is applied
// only in the direction of the step.
QString StepNumericValue(bool up, qint16 button, const QString& currentText, qint32 minimum, qint32 maximum);
