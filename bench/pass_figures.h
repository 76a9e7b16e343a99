#pragma once
// What the pass figures share with the others: the suite's installer record,
// hosts registered for a scene, a pass run headless, a copying scene.
#include "bench/bench.h"
#include "kit/state.h"

// The suite's installer record over the program's resources, kept for the run.
ScratchState& BenchState();
// `count` Studio installations of build 2500 under the scene, registered and
// scanned as start-up scans them; their styles folders are the destinations.
bool RegisterHosts(Scene& scene, int count);
// One pass on the worker, from its start until it is done; milliseconds, or -1.
double TimePass(bool counting);
// Removes what earlier runs installed, and the log.
bool ClearDestinations(Scene& scene);
// `folders` source folders (styles_studio, styles_home) of `perFolder` files of
// `bytes` and `hosts` installations that each take every folder.
bool CopyScene(Scene& scene, int folders, int perFolder, uint64_t bytes, int hosts);
// Before a copying run: destinations cleared; ours after a counting pass.
bool CopyReset(Scene& scene, bool ours);
