#pragma once
// One run per setup medium. A second start of the program from the same folder
// (a double double-click) would append to the same install.log and could roll
// back the first run's copies; it brings the first run's window to the front
// instead and ends.

// True when this process is the only run from folder (it now holds the claim
// until it ends). False when another process holds it; that process's window
// has been brought to the front.
bool ClaimSingleRun(const char* folder);
