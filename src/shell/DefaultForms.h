#pragma once

// Registers the shell's own windows: the password re-entry, About and the preference windows. The later
// folders register theirs afterwards.
void RegisterDefaultForms();
