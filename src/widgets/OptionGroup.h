#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

// An option-button control array in its frame, one button per index; a null caption leaves that index
// without a button.
template <size_t N>
std::array<QRadioButton*, N> optionGroup(QGroupBox* frame, const std::array<const char*, N>& captions) {
    std::array<QRadioButton*, N> options{};
    auto* layout = new QVBoxLayout(frame);
    for (size_t index = 0; index < N; ++index) {
        if (!captions[index])
            continue;
        options[index] = new QRadioButton(QString::fromUtf8(captions[index]));
        layout->addWidget(options[index]);
    }
    return options;
}

// The index of the first chosen option; -1 when none is chosen.
template <size_t N> qint32 chosenOption(const std::array<QRadioButton*, N>& options) {
    for (size_t index = 0; index < N; ++index) {
        if (options[index] && options[index]->isChecked())
            return static_cast<qint32>(index);
    }
    return -1;
}
