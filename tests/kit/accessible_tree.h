#pragma once
// What an accessibility client in another process reads of a window: its
// client object and each child (a child window through its own object), one
// line per node. wizard_driver writes it; the tests read it back.
#include <windows.h>

#include <string>
#include <vector>

struct AccessibleNode {
  std::string role;   // as the system names it: "client", "text", "progress bar", "window"
  std::string name;   // line breaks as \n
  std::string value = "";
  RECT place = {};    // in the window's client coordinates
  std::string faults = "";  // what it answered against the IAccessible contract
};

// The window's client object, then its children; with leaveBy, the object again once that button
// took the window away. False when it cannot be read or the file cannot be written.
bool WriteAccessibleTree(HWND window, const std::string& path, const char* leaveBy = nullptr);
// Line breaks as the file writes them: \n and \r.
std::string EscapedLines(const std::string& text);
// What wizard_driver reads of the window through the file (with leaveBy, the later answers joined
// to the window's node), with this thread's messages pumped meanwhile (the window may be this
// thread's own); empty when nothing could be read.
std::vector<AccessibleNode> ReadAccessibleTree(HWND window, const std::string& file,
                                              const char* leaveBy = nullptr);
