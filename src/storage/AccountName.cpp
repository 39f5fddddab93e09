#include "storage/AccountName.h"

namespace {

bool isForbiddenChar(QChar c) {
    static const QString forbidden = QStringLiteral("/\\[']*|?#");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

} // namespace

QString AccountNameProblem(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("You must enter a valid username");
    for (QChar c : name)
        if (isForbiddenChar(c))
            return QStringLiteral("A username may not contain control characters or any of the characters"
                                  " / \\ [ ' ] * | ? #. Please choose another.");
    if (name.contains(QStringLiteral("..")))
        return QStringLiteral("A username may not contain two dots in a row (\"..\"). Please choose another.");
    return QString();
}

bool IsValidAccountName(const QString& name) {
    return AccountNameProblem(name).isEmpty();
}
