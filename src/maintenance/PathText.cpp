/*
 * Cuts, completes and checks path text, taking "\" and "/" alike as separators; no result tells
 * whether the path exists.
 */
#include "maintenance/PathText.h"

#include "base/ProgramFolder.h"
#include "base/VbText.h"

#include <QDir>
#include <QFileInfo>

QString EnsureTrailingSeparator(const QString& path) {
    // An empty path ends in neither, so it comes back as a lone "\".
    return path.endsWith(u'\\') || path.endsWith(u'/') ? path : path + u'\\';
}

QString AbsoluteLocalPath(const QString& typed) {
    const QString trimmed = Trim(typed);
    if (trimmed.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(toLocalPath(trimmed)).absoluteFilePath());
}

SplitPath SplitAtLastSeparator(const QString& path) {
    // A missing separator gives -1, so the later one found wins: "C:\a/b.eud" cuts at 4 into
    // "C:\a/" and "b.eud". With neither, cut + 1 is 0 and the whole text is the file name.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return {Trim(path.left(cut + 1)), Trim(path.mid(cut + 1))};
}

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}
