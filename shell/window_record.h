#pragma once
// What the installer window and every page window share in their lives: the
// class registered once, a zeroed record of the window's own handed to it at
// creation and held under the windowAtom property, and that record freed again
// at WM_DESTROY.
#include <windows.h>

#include <cstddef>

// Registers the class on first use (*registered tracks it) with the program's
// icon, the arrow cursor, the face colour and CS_DBLCLKS (plus extraStyle).
// False when registration failed.
bool RegisterWindowClassOnce(bool* registered, const char* className, WNDPROC procedure,
                             const char* iconName, UINT extraStyle = 0);

// Allocates a zeroed record of recordSize bytes, lets prepare fill it (may be
// null) and creates the window with the record as its creation parameter. When
// WM_CREATE never adopted the record, it is freed and the failure reported.
// Answers the window, or null.
HWND CreateWindowWithRecord(const char* className, const char* title, DWORD style, int x, int y,
                            int width, int height, HWND parent, size_t recordSize,
                            void (*prepare)(void* record, const void* argument),
                            const void* argument);

// For WM_CREATE: puts the record handed to CreateWindowWithRecord under the
// windowAtom property and answers it.
void* AdoptWindowRecord(HWND window, LPARAM createParams);

// The window's record (property windowAtom), or null.
void* WindowRecord(HWND window);

// For WM_DESTROY: removes the windowAtom and tabChainAtom properties and frees
// the record; a window without one is reported.
void ReleaseWindowRecord(HWND window);
