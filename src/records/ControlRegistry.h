#pragma once

#include <QList>
#include <QMap>
#include <QString>

class QWidget;

// The controls of a window that layout tables and tab orders name: a single control by its name, an
// element of a control array by name and index. Names match without regard to letter case. The registry
// also keeps the window's tab order as a list, the place of each focusable control in it.
class ControlRegistry {
public:
    explicit ControlRegistry(QWidget& form) : m_form(form) {}

    QWidget& form() const { return m_form; }

    // Registers a control; focusable ones join the end of the tab order.
    void add(const QString& name, QWidget* control);
    void add(const QString& name, int index, QWidget* control);

    // The control; an unknown name or index raises run-time error 340 (no such control array element) or
    // 730 (no such control).
    QWidget& control(const QString& name) const;
    QWidget& control(const QString& name, int index) const;
    // Every registered control, in registration order.
    const QList<QWidget*>& all() const { return m_all; }

    // Puts control at place position of the tab order (past the end: last); the controls from that place
    // on move one place back. The window's focus chain follows the list at once.
    void setTabIndex(QWidget& control, int position);
    const QList<QWidget*>& tabOrder() const { return m_tabOrder; }

private:
    void chainTabOrder();

    QWidget& m_form;
    QMap<QString, QMap<int, QWidget*>> m_controls; // upper-case name -> index (-1 single) -> control
    QList<QWidget*> m_all;
    QList<QWidget*> m_tabOrder;
};
