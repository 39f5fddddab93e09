/*
 * Passes over skipped wizard pages in a loop, since one skip can lead to another: with both set, 0
 * to 0 gives 1, then 4.
 */
#include "autologin/WizardPages.h"

int SkippedWizardPage(int newPage, int oldPage, bool skipWelcome, bool skipSummary) {
    const bool forward = newPage >= oldPage;
    for (;;) {
        if (newPage == wizardpage::Welcome && skipWelcome && forward)
            newPage = wizardpage::Summary;
        else if (newPage == wizardpage::Summary && skipSummary)
            newPage = forward ? wizardpage::Start : wizardpage::Welcome;
        else
            return newPage;
    }
}
