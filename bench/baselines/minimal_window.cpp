// The start-up baseline: setup.exe's manifest and libraries, then a window painted until closed.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs

static LRESULT CALLBACK MinimalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing the window ends the message loop with exit code 0 through PostQuitMessage.
  if (message == WM_DESTROY) return PostQuitMessage(0), 0;
  // Only painting is handled here; every other message gets the default handling.
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // 7 is the length of "Painted".
  TextOutA(dc, 10, 10, "Painted", 7);
  EndPaint(window, &paint);
  return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  // The results are not checked, so a failed load does not stop the window.
  InitCommonControlsEx(&controls), LoadLibraryA("RICHED32.DLL"), LoadLibraryA("shell32.dll");
  WNDCLASSEXA windowClass = {sizeof windowClass, 0, MinimalWindowProc, 0, 0, instance, nullptr,
                             LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)), nullptr,
                             nullptr, "minimalBaselineWindow", nullptr};
  // A failed class registration skips creation and exits with 1 through the null window.
  HWND window = RegisterClassExA(&windowClass)
                    ? CreateWindowExA(0, "minimalBaselineWindow", "Baseline", WS_OVERLAPPEDWINDOW,
                                      CW_USEDEFAULT, CW_USEDEFAULT, 500, 340, nullptr, nullptr,
                                      instance, nullptr) : nullptr;
  if (!window) return 1;
  ShowWindow(window, SW_SHOW), UpdateWindow(window);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) TranslateMessage(&msg), DispatchMessageA(&msg);
  return 0;
}
