#pragma once
// A program's start timed from outside, the same way for every program the
// start-up figures run.
#include <string>

// The window that tells the start is over: a top-level window of that class
// owned by the started process, or the child of that class of it.
struct StartTarget {
  const char* topClass;
  const char* pageClass;  // a child of the top window, or null: the top window itself
};

// Milliseconds from CreateProcess (exe started in folder) until the target is
// visible and painted, or -1. The process is ended afterwards.
double TimeStart(const std::string& exe, const std::string& folder, const StartTarget& target);
