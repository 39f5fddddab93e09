/*
 * Creates folders and files with owner-only modes given in the creating call itself, and replaces
 * a file by way of a temporary one beside it. PrivateSaveFile expects open, then write, then
 * commit. Each returns false on failure and leaves the reason in errorString.
 */
#include "base/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A link is written through: the file it points to gets the new contents, and the link stays.
QString writtenPath(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

} // namespace

bool makePrivateFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    // The recursion climbs to the first existing folder, or to the root, which is its own parent,
    // and creates folders on the way back.
    if (parent != absolute && !makePrivateFolder(parent))
        return false;
    // Another process may create the folder after the check above; EEXIST is then a success if it
    // is a folder.
    return ::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0 ||
           (errno == EEXIST && QFileInfo(absolute).isDir());
}

bool createPrivateFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// m_path must stay declared before m_file, whose name is built from it. Sharing the folder keeps
// the rename within one file system.
PrivateSaveFile::PrivateSaveFile(const QString& path)
    : m_path(writtenPath(path)), m_file(QFileInfo(m_path).absolutePath() + QStringLiteral("/.") +
                                        QFileInfo(m_path).fileName() + QStringLiteral(".XXXXXX")) {}

bool PrivateSaveFile::open() {
    // A temporary file is made 0600 from the start.
    if (m_file.open())
        return true;
    m_error = m_file.errorString();
    return false;
}

bool PrivateSaveFile::write(const QByteArray& bytes) {
    if (m_file.write(bytes) == bytes.size())
        return true;
    m_error = m_file.errorString();
    return false;
}

bool PrivateSaveFile::commit() {
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        return false;
    }
    // Data reaches the disk before the rename, so the destination's name never refers to
    // half-written contents.
    if (::fsync(m_file.handle()) != 0 ||
        ::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0) {
        m_error = errnoText() + QStringLiteral(": ") + m_path;
        return false;
    }
    // After the rename the temporary name is gone, so there is nothing left to remove.
    m_file.setAutoRemove(false);
    m_file.close();
    return true;
}

QString PrivateSaveFile::errorString() const {
    return m_error;
}
