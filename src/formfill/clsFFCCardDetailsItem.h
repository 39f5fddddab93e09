#pragma once

#include "userdb/FormFillerRecord.h"

// A credit card beside an identity, as the form-filler record holds it; the engine does not read it.
using clsFFCCardDetailsItem = FormFillerCardDetails;
