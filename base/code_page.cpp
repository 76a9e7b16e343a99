#include "base/code_page.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

// Wide forms of the longest paths the program composes (a folder, "\" and a
// whole log line), on the stack of whichever thread compares.
static constexpr int kWideSize = 2048;

unsigned SystemAnsiCodePage() {
  static std::atomic<unsigned> codePage{0};  // read once, by whichever thread asks first
  if (codePage.load()) return codePage.load();
  char value[16] = "";
  DWORD size = sizeof value - 1;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", 0,
                    KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    if (RegQueryValueExA(key, "ACP", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) !=
        ERROR_SUCCESS)
      value[0] = '\0';
    RegCloseKey(key);
  }
  unsigned fromRegistry = static_cast<unsigned>(strtoul(value, nullptr, 10));
  codePage.store(fromRegistry && IsValidCodePage(fromRegistry) ? fromRegistry : GetACP());
  return codePage.load();
}

static bool IsValidUtf8(const char* text) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0) > 0;
}

const char* TextInProcessCodePage(const char* text, char* out, size_t size) {
  if (GetACP() != CP_UTF8 || IsValidUtf8(text)) return text;
  unsigned older = SystemAnsiCodePage();
  if (older == CP_UTF8) return text;
  int wideSize = static_cast<int>(strlen(text)) + 1;  // a byte gives at most one character
  WCHAR* wide = static_cast<WCHAR*>(malloc(wideSize * sizeof(WCHAR)));
  int length = wide ? MultiByteToWideChar(older, 0, text, -1, wide, wideSize) : 0;
  int written = length ? WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, static_cast<int>(size),
                                             nullptr, nullptr)
                       : 0;
  free(wide);
  return written ? out : text;
}

size_t CharacterBytes(const char* text) {
  auto lead = static_cast<unsigned char>(text[0]);
  if (lead == 0) return 1;
  size_t length = 1;
  if (GetACP() == CP_UTF8) {
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  } else if (IsDBCSLeadByte(lead)) {
    length = 2;
  }
  // A sequence cut short by the text's end is as long as what is there.
  for (size_t i = 1; i < length; ++i)
    if (text[i] == '\0') return i;
  return length;
}

// The ordinal table folds the ASCII letters as this does, to upper case: text
// of ASCII alone (most paths) is compared without being converted.
static int AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// A byte of a character beyond ASCII: a lead or trail byte in UTF-8, a lead byte
// in a double-byte code page (whose trail bytes all follow one).
static bool BeyondAscii(char c) { return (c & 0x80) != 0; }

// text in UTF-16 (its length in *length); false when it cannot be converted.
static bool Widen(const char* text, WCHAR* wide, int* length) {
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kWideSize);
  if (n <= 0) return false;
  *length = n - 1;
  return true;
}

int ComparePathText(const char* a, const char* b) {
  // One pass while both are ASCII, which decides where they differ (or end) before
  // any other character: the bytes so far were whole characters, folded alike.
  // Sorting a package's log compares every path many times.
  for (size_t i = 0; !BeyondAscii(a[i]) && !BeyondAscii(b[i]); ++i) {
    int difference = AsciiUpper(a[i]) - AsciiUpper(b[i]);
    if (difference || !a[i]) return difference;
  }
  WCHAR wideA[kWideSize];
  WCHAR wideB[kWideSize];
  int lengthA = 0;
  int lengthB = 0;
  if (!Widen(a, wideA, &lengthA) || !Widen(b, wideB, &lengthB)) return strcmp(a, b);
  return CompareStringOrdinal(wideA, lengthA, wideB, lengthB, TRUE) - CSTR_EQUAL;
}

bool PathWithin(const char* path, const char* root) {
  size_t n = 0;  // as in ComparePathText: decided in ASCII when the root's letters are
  for (; root[n] && !BeyondAscii(root[n]) && !BeyondAscii(path[n]); ++n)
    if (AsciiUpper(path[n]) != AsciiUpper(root[n])) return false;
  if (!root[n]) return path[n] == '\0' || path[n] == '\\' || (n > 0 && root[n - 1] == '\\');
  WCHAR widePath[kWideSize];
  WCHAR wideRoot[kWideSize];
  int pathLength = 0;
  int rootLength = 0;
  if (!Widen(path, widePath, &pathLength) || !Widen(root, wideRoot, &rootLength) ||
      pathLength < rootLength)
    return false;
  return CompareStringOrdinal(widePath, rootLength, wideRoot, rootLength, TRUE) == CSTR_EQUAL &&
         (widePath[rootLength] == L'\0' || widePath[rootLength] == L'\\' ||
          (rootLength > 0 && wideRoot[rootLength - 1] == L'\\'));
}
