#pragma once

// Registers the password records windows built so far, replacing their stand-ins.
void RegisterRecordsForms();
