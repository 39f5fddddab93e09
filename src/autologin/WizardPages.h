#pragma once

// The pages of the login recording wizard.
namespace wizardpage {
constexpr int Welcome = 0;
constexpr int Summary = 1;
constexpr int Process = 2;
constexpr int Tips = 3;
constexpr int Start = 4;
constexpr int NetworkStart = 5;
constexpr int StatusPanel = 6;
constexpr int Finished = 7;
constexpr int Complete = 8;
constexpr int Cancelled = 9;
constexpr int NetworkFinished = 10;
constexpr int NetworkDialog = 11;
constexpr int Count = 12;
} // namespace wizardpage

// The page shown for a move from oldPage to newPage, the pages the user asked to skip passed over:
// forward from the welcome page to the summary, and from the summary to the recording start (back: to the
// welcome page).
int SkippedWizardPage(int newPage, int oldPage, bool skipWelcome, bool skipSummary);
