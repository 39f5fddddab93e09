#pragma once

// Registers the shell's own windows (the preference windows among them) and the stand-ins of windows not built yet.
// Later folders register their windows afterwards, replacing the stand-ins.
void RegisterDefaultForms();
