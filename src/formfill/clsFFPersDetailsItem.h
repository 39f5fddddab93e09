#pragma once

#include "userdb/FormFillerRecord.h"

// The personal part of the identity handed to the form-filling engine: the identity as the form-filler record
// holds it, with its phone options in the engine's own members.
struct clsFFPersDetailsItem : FormFillerPersonalDetails {
    // Which phone is the daytime and which the evening number: 0 home, 1 work, 2 mobile.
    qint32 DaytimeNumber = 0;
    qint32 EvenigNumber = 0;
};
