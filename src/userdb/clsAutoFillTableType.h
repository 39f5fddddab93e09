#pragma once

#include "base/SecretText.h"

#include <QString>

// One recorded auto-login step: the columns of one AutoFillFields row and the in-memory played flag.
struct clsAutoFillTableType {
    clsAutoFillTableType() = default;
    clsAutoFillTableType(const clsAutoFillTableType&) = default;
    clsAutoFillTableType(clsAutoFillTableType&&) = default;
    // A move swaps the texts, so a value replaced by an assignment ends in the temporary and is wiped with it.
    clsAutoFillTableType& operator=(const clsAutoFillTableType& other) { return *this = clsAutoFillTableType(other); }
    clsAutoFillTableType& operator=(clsAutoFillTableType&&) = default;
    // The value a step types may be the service's password, decrypted.
    ~clsAutoFillTableType() { WipeText(Value_To_Set); }

    QString Service_Name;
    qint16 Associated_Field = 0;
    qint16 Event_Order_Position = 0;
    QString Field_ID;
    QString Field_Name;
    QString Field_Type;
    QString Field_Element;
    qint16 Dropdown_Index = 0;
    QString Parent_Form_Name;
    QString Parent_Form_ID;
    QString Parent_Form_Action;
    qint16 Parent_Frame_Number = 0;
    QString Value_To_Set;
    bool CheckBox_Value = false;
    bool Actioned = false;
    QString Image_Source;
    QString Image_Alternative;
    qint16 Page_Number = 0;
    qint16 Window_Frame_Number = 0;
};
