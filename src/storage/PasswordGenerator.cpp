/*
 * Makes random passwords from the system's random generator. Each chosen character class puts
 * pointers to its function into a table; each position of the password then draws one slot and
 * calls it, so a class comes up in proportion to its slots.
 */
#include "storage/PasswordGenerator.h"

#include "base/VbText.h"
#include "platform/desktop/MsgBox.h"

#include <QRandomGenerator>
#include <vector>

namespace {

// Picks one of n equally likely values, without modulo bias.
quint32 draw(quint32 n) {
    return QRandomGenerator::system()->bounded(n);
}

} // namespace

QChar RandomDigitChar() {
    return QChar(u'0' + draw(10));
}

QChar RandomLowerCaseChar() {
    return QChar(u'a' + draw(26));
}

QChar RandomUpperCaseChar() {
    return QChar(u'A' + draw(26));
}

// Only vbTrue selects a class; a flag of 1 counts as off. With digits and lower case alone the
// table has 1 + 3 slots, so a digit comes up one time in four. The draws are independent, so a
// password need not contain every chosen class.
QString GeneratePassword(qint16 length, qint16 useDigits, qint16 useLowerCase, qint16 useUpperCase) {
    // The weighting table: one slot for digits against three for each letter case.
    std::vector<QChar (*)()> weighting;
    if (useDigits == vbTrue)
        weighting.push_back(RandomDigitChar);
    if (useLowerCase == vbTrue)
        weighting.insert(weighting.end(), 3, RandomLowerCaseChar);
    if (useUpperCase == vbTrue)
        weighting.insert(weighting.end(), 3, RandomUpperCaseChar);
    // The draw below needs at least one slot. The caller gets an empty string once the message is
    // closed.
    if (weighting.empty()) {
        MsgBox(QStringLiteral("Must have at least one selected characeter type for generated passwords!"),
               mb::Exclamation, QStringLiteral("Can't Generate Password!"));
        return {};
    }
    QString password;
    // A length of zero or less gives an empty password without a message.
    for (qint16 i = 0; i < length; ++i)
        password.append(weighting[draw(static_cast<quint32>(weighting.size()))]());
    return password;
}
