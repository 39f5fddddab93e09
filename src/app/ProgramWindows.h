#pragma once

// Makes every window of the program known to the window manager; the program does it once as it starts.
void RegisterProgramWindows();
