#pragma once

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <initializer_list>

// Layouts the shell's dialogs share.

// A row split by a stretch: the widgets of left keep to the left edge, those of right to the right edge
// (a heading, or buttons such as Help | OK Cancel).
QHBoxLayout* splitRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right = {});

// One line of a form: its caption, one label or several stacked over each other, and the field beside it.
struct FormField {
    QList<QLabel*> caption;
    QWidget* field;
};

// Captions in the first column and fields in the second, a line each in the order given; the layout of
// owner when there is one.
QGridLayout* formGrid(std::initializer_list<FormField> lines, QWidget* owner = nullptr);
