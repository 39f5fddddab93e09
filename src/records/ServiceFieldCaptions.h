#pragma once

#include <QString>

// The caption of a field label of the service editor: labels 0 to 34 name their field; a label numbered
// 1000 + n is a second caption of field n. "" for a number no label carries.
QString ServiceFieldCaption(int labelIndex);

// The caption of a label of the password screen, which splits some field captions over two labels to fit its
// narrower columns: the field's first words on label n and the rest on label 1000 + n.
QString ISPDetailsFieldCaption(int labelIndex);

// The label numbers above 1000 that the password screen has.
inline constexpr int ISPDetailsSecondCaptions[] = {1005, 1006, 1007, 1011, 1012, 1013, 1015,
                                                   1016, 1018, 1019, 1020, 1021, 1022, 1024};

// The field a label belongs to.
constexpr int FieldOfLabel(int labelIndex) {
    return labelIndex > 1000 ? labelIndex - 1000 : labelIndex;
}
