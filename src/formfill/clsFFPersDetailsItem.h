#pragma once

#include <QString>

// The personal part of the identity handed to the form-filling engine.
struct clsFFPersDetailsItem {
    qint16 Record_number = 0;
    QString First_Name;
    QString email;
    QString Phone;
    QString Work_Phone;
    QString Mobile;
    QString Address1;
    QString Address2;
    QString Town;
    QString City;
    QString Postcode;
    QString Country;
    QString Company_Name;
    QString Date_of_Birth_D;
    QString Sex;
    QString Web_Site;
    QString Date_of_Birth_M;
    QString Date_of_Birth_Y;
    QString Postcode_2;
    QString Phone_AreaCode1;
    QString Work_Phone_AreaCode1;
    QString Mobile_AreaCode1;
    QString Fax_Number_AreaCode1;
    QString Phone_AreaCode2;
    QString Work_Phone_AreaCode2;
    QString Mobile_AreaCode2;
    QString Fax_Number_AreaCode2;
    // Which phone is the daytime and which the evening number: 0 home, 1 work, 2 mobile.
    qint32 DaytimeNumber = 0;
    qint32 EvenigNumber = 0;
    QString Last_Name;
    QString State;
    QString Title;
    QString Middle_Initial;
    QString Fax_Number_Main;
    qint16 Age = 0;
    QString Property_Name;
    QString Property_Number;
    QString Flat_Number;
    QString Personal_Record_Identifier;
    QString County;
};
