#pragma once

#include <QString>

// A credit card beside an identity; the engine does not read it.
struct clsFFCCardDetailsItem {
    qint16 Record_number = 0;
    QString Issuing_Bank;
    QString Card_Type;
    QString Name_on_Card;
    QString Card_Number;
    QString Issue;
    QString Start_Date;
    QString Expiry_Date;
    QString Start_Date_Year;
    QString Expiry_Date_Year;
    QString Validation_Code;
    QString Card_Identifier;
    QString Bank_Contant_No;
    QString Pin_Number;
};
