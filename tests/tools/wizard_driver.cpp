// Drives a running wizard from outside, for screenshots and end-to-end runs:
//   wizard_driver wait <window class>            waits until such a window is visible
//   wizard_driver click <window class> <caption> presses that window's button
//   wizard_driver gone <window class>            waits until no such window is left
//   wizard_driver tree <class> <file> [<button>] writes what a screen reader reads of it
// Window classes are looked for among top-level windows and their descendants.
// The exit code is 0 on success, 1 on time-out or when nothing was found.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "kit/accessible_tree.h"
#include "kit/processes.h"

constexpr DWORD kTimeoutMs = 20000;

struct Search {
  const char* className;
  HWND found;
};

static bool Matches(HWND window, const Search& search) {
  char name[256];
  return GetClassNameA(window, name, sizeof name) && _stricmp(name, search.className) == 0 &&
         IsWindowVisible(window);
}

static BOOL CALLBACK FindChild(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (Matches(window, *search)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

static BOOL CALLBACK FindAnywhere(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (Matches(window, *search)) {
    search->found = window;
    return FALSE;
  }
  EnumChildWindows(window, FindChild, param);
  return search->found ? FALSE : TRUE;
}

static HWND FindByClass(const char* className) {
  Search search = {className, nullptr};
  EnumWindows(FindAnywhere, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

static bool WaitFor(const char* className, bool present) {
  for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
    if ((FindByClass(className) != nullptr) == present) return true;
    Sleep(50);
  }
  return false;
}

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "wait") == 0) return WaitFor(argv[2], true) ? 0 : 1;
  if (argc >= 3 && strcmp(argv[1], "gone") == 0) return WaitFor(argv[2], false) ? 0 : 1;
  if (argc >= 4 && strcmp(argv[1], "click") == 0) {
    if (!WaitFor(argv[2], true)) return 1;
    if (ClickButton(FindByClass(argv[2]), argv[3])) return 0;
    fprintf(stderr, "no button \"%s\" on %s\n", argv[3], argv[2]);
    return 1;
  }
  if (argc >= 4 && strcmp(argv[1], "tree") == 0) {
    if (!WaitFor(argv[2], true)) return 1;
    return WriteAccessibleTree(FindByClass(argv[2]), argv[3], argc > 4 ? argv[4] : nullptr) ? 0 : 1;
  }
  fprintf(stderr,
          "usage: wizard_driver wait|gone <class> | click <class> <caption> | tree <class> "
          "<file> [<button>]\n");
  return 2;
}
