/*
 * Finds a window's controls by upper-cased name and index, and keeps Qt's focus chain equal to its
 * own tab order list. Both add and setTabIndex change that list first and then chain it anew.
 */
#include "records/ControlRegistry.h"

#include "base/RuntimeError.h"

#include <QWidget>

namespace {

// The index under which a control outside an array is stored.
constexpr int Single = -1;

RuntimeError noSuchControl(const QString& name) {
    return RuntimeError(730, QStringLiteral("Control '%1' not found").arg(name));
}

} // namespace

void ControlRegistry::add(const QString& name, QWidget* control) {
    add(name, Single, control);
}

void ControlRegistry::add(const QString& name, int index, QWidget* control) {
    m_controls[name.toUpper()][index] = control;
    m_all.append(control);
    if (control->focusPolicy() & Qt::TabFocus) {
        m_tabOrder.append(control);
        chainTabOrder();
    }
}

QWidget& ControlRegistry::control(const QString& name) const {
    return control(name, Single);
}

QWidget& ControlRegistry::control(const QString& name, int index) const {
    const auto named = m_controls.constFind(name.toUpper());
    if (named == m_controls.constEnd())
        throw noSuchControl(name);
    const auto element = named->constFind(index);
    if (element == named->constEnd()) {
        // A name that exists only as an array counts as not found when asked for without an index.
        if (index == Single)
            throw noSuchControl(name);
        throw RuntimeError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    }
    return **element;
}

void ControlRegistry::setTabIndex(QWidget& control, int position) {
    // Removed first, so the place counts among the other controls: moving A to 2 in A, B, C gives
    // B, C, A.
    m_tabOrder.removeOne(&control);
    m_tabOrder.insert(qBound(0, position, static_cast<int>(m_tabOrder.size())), &control);
    chainTabOrder();
}

void ControlRegistry::chainTabOrder() {
    for (qsizetype i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder.at(i - 1), m_tabOrder.at(i));
}
