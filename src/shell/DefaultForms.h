#pragma once

// Registers the shell's own windows and the stand-ins of windows not built yet. Later folders register
// their windows afterwards, replacing the stand-ins.
void RegisterDefaultForms();
