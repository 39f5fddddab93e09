/*
 * Tests a proposed account name against one rule after another and returns the message of the
 * first rule it breaks. The yes-or-no check only asks whether that message is empty, so the two
 * cannot disagree.
 */
#include "storage/AccountName.h"

namespace {

bool isForbiddenChar(QChar c) {
    static const QString forbidden = QStringLiteral("/\\[']*|?#");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

} // namespace

QString AccountNameProblem(const QString& name) {
    // This test has to come first: front() and back() further down need a string with at least one
    // character.
    if (name.trimmed().isEmpty())
        return QStringLiteral("You must enter a valid username");
    for (QChar c : name)
        if (isForbiddenChar(c))
            return QStringLiteral("A username may not contain control characters or any of the characters"
                                  " / \\ [ ' ] * | ? #. Please choose another.");
    // "a..b" and "." are refused here, while "a.b" passes.
    if (name.contains(QStringLiteral("..")) || name == QStringLiteral("."))
        return QStringLiteral("A username may not contain two dots in a row (\"..\") or be a single dot. "
                              "Please choose another.");
    // "alice " would look like "alice" in every list, and one of them would be given the other's password.
    if (name.front().isSpace() || name.back().isSpace())
        return QStringLiteral("A username may not begin or end with a blank. Please choose another.");
    return QString();
}

bool IsValidAccountName(const QString& name) {
    return AccountNameProblem(name).isEmpty();
}
