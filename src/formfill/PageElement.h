/*
 * Plain value types for an element's attributes and the options it offers.
 */
#pragma once

#include <QList>
#include <QString>

struct PageOption {
    QString text;
    QString value;
};

struct PageElement {
    QString tagName;
    QString type;
    QString name;
    QString value;
    bool checked = false;
    QList<PageOption> options;
};
