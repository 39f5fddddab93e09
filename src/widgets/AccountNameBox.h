#pragma once

#include <QComboBox>

// An editable list of the accounts' names. The name typed is the name used: typing "an" beside an account
// "anne" is never completed to the longer name, which would open, move or export another account.
QComboBox* NewAccountNameBox();
