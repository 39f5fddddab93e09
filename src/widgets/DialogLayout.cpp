/*
 * Arranges widgets handed over as lists into a row or a two-column grid, keeping their order.
 */
#include "widgets/DialogLayout.h"

#include <QVBoxLayout>

QHBoxLayout* splitRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right) {
    // The row has no parent yet; the caller has to install it or add it to another layout.
    auto* row = new QHBoxLayout;
    for (QWidget* widget : left)
        row->addWidget(widget);
    row->addStretch();
    for (QWidget* widget : right)
        row->addWidget(widget);
    return row;
}

QGridLayout* formGrid(std::initializer_list<FormField> lines, QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    int row = 0;
    for (const FormField& line : lines) {
        if (line.caption.size() == 1) {
            grid->addWidget(line.caption.front(), row, 0);
        } else {
            // An empty caption also comes here: column 0 stays blank and the field keeps column 1.
            auto* stacked = new QVBoxLayout;
            for (QLabel* label : line.caption)
                stacked->addWidget(label);
            grid->addLayout(stacked, row, 0);
        }
        grid->addWidget(line.field, row, 1);
        ++row;
    }
    return grid;
}
