#pragma once
// Running the installer's passes inside the suite: the installer record, the
// medium, the scan of the registered hosts, and a pass started the way the
// pages start it.
#include <string>

#include "kit/state.h"

// The suite's installer record, made on first use and kept for the whole run
// (the wizard figures' window uses it too).
ScratchState& BenchState();

// Makes the medium folder the executable's folder as the worker sees it and
// scans the registered hosts as start-up does.
bool UseMedium(const std::string& medium);

// One pass headless, from its start until workerDone is seen; the time in
// milliseconds, or negative when the pass failed.
double TimePass(bool counting);

// A figure's folder, emptied, with an empty "medium" folder in it; the hosts
// forgotten. False when the folders could not be made.
bool BeginFigure(const std::string& folder);
// Forgets the hosts and removes the figure's folder.
void EndFigure(const std::string& folder);
