#pragma once

#include "userdb/FormFillerRecord.h"

// The miscellaneous part of an identity, as the form-filler record holds it; the engine does not read it.
using clsFFMiscDetailsItem = FormFillerMiscDetails;
