#pragma once

#include "records/frmPrintPasswords.h"

#include <QString>
#include <functional>

class QRadioButton;

// The text of a PDF file as a reader finds it on its pages, a form feed after each.
QString pdfText(const QString& file);

// A click on an option's round mark.
void clickOption(QRadioButton& option);

// As a person prints from the preferences, the way the form filler's Options opens them: the preferences'
// print button clicked, choose run on the print dialog, its Print button clicked, then the print dialog and the
// preferences closed with their own buttons. The boxes the print raises go to the scripted user.
void printFromThePreferences(const std::function<void(frmPrintPasswords&)>& choose);
