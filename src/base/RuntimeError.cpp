/*
 * Builds the what() text on first use and keeps it, so the returned pointer stays valid.
 */
#include "base/RuntimeError.h"

const char* RuntimeError::what() const noexcept {
    if (m_what.isEmpty())
        m_what = QString("%1: %2").arg(m_number).arg(m_description).toUtf8();
    return m_what.constData();
}
