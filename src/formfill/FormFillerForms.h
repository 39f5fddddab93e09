#pragma once

// Registers the form filler and its windows: the main window, the identity and card editor (8 insert,
// 9 edit) and the fill dialog (16).
void RegisterFormFillerForms();
