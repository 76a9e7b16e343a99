#include "bench/bench_support.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

double NowMs() {
  static LARGE_INTEGER frequency = {};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool RunPairs(int runs, const std::function<double()>& ours, const std::function<double()>& baseline,
              PairedRuns* out) {
  if (ours() < 0 || baseline() < 0) return false;  // warm-up
  for (int i = 0; i < runs; ++i) {
    double a, b;
    if (i % 2 == 0) {
      a = ours();
      b = baseline();
    } else {
      b = baseline();
      a = ours();
    }
    if (a < 0 || b < 0) return false;
    Say("  run %d: ours %.1f ms, baseline %.1f ms", i + 1, a, b);
    out->ours.push_back(a);
    out->baseline.push_back(b);
  }
  return true;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Smallest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string Spread(const std::vector<double>& values, int decimals) {
  char text[128];
  snprintf(text, sizeof text, "%.*f (%.*f - %.*f)", decimals, Median(values), decimals,
           Smallest(values), decimals, Largest(values));
  return text;
}

static int DecimalsFor(const std::vector<double>& values) {
  double m = Median(values);
  return m >= 100 ? 0 : m >= 10 ? 1 : 2;
}

std::string PlainRow(const std::string& figure, const std::string& ours,
                     const std::string& baseline, const std::string& ratio,
                     const std::string& target, const std::string& met) {
  return "| " + figure + " | " + ours + " | " + baseline + " | " + ratio + " | " + target + " | " +
         met + " |";
}

std::string RatioRow(const std::string& figure, const PairedRuns& runs, double target,
                     const char* unit) {
  std::vector<double> ratios;
  for (size_t i = 0; i < runs.ours.size() && i < runs.baseline.size(); ++i)
    ratios.push_back(runs.baseline[i] > 0 ? runs.ours[i] / runs.baseline[i] : 0);
  char targetText[32];
  snprintf(targetText, sizeof targetText, "<= %.2f", target);
  std::string ours = Spread(runs.ours, DecimalsFor(runs.ours)) + " " + unit;
  std::string baseline = Spread(runs.baseline, DecimalsFor(runs.baseline)) + " " + unit;
  return PlainRow(figure, ours, baseline, Spread(ratios, 3), targetText,
                  Median(ratios) <= target ? "yes" : "no");
}

void EmitRow(const std::string& row) {
  printf("%s\n", row.c_str());
  fflush(stdout);
}

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  fflush(stderr);
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteFileOfSize(const std::string& path, uint64_t bytes, unsigned seed) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Not sparse and not all alike, so that nothing can copy it for free; the
  // seed makes the first bytes of every file its own.
  static std::vector<unsigned char> chunk;
  if (chunk.empty()) {
    chunk.resize(1 << 20);
    unsigned state = 12345;
    for (unsigned char& byte : chunk) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<unsigned char>(state >> 24);
    }
  }
  memcpy(chunk.data(), &seed, sizeof seed);
  bool ok = true;
  uint64_t left = bytes;
  while (ok && left) {
    DWORD part = static_cast<DWORD>(std::min<uint64_t>(left, chunk.size()));
    DWORD written = 0;
    ok = WriteFile(file, chunk.data(), part, &written, nullptr) && written == part;
    left -= part;
  }
  CloseHandle(file);
  return ok;
}

bool RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      std::string child = path + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
  }
  RemoveDirectoryA(path.c_str());
  return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

static bool WriteText(const std::string& path, const char* text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  CloseHandle(file);
  return ok && written == strlen(text);
}

bool LayOutMedium(const std::string& folder) {
  return CopyFileA((ModuleFolder() + "\\setup.exe").c_str(), (folder + "\\setup.exe").c_str(),
                   FALSE) &&
         WriteText(folder + "\\setup.vsf", "title=Benchmark\r\nvolumeName=Benchmark\r\n") &&
         WriteText(folder + "\\license.txt", "Terms.\r\n");
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    if (entry.cFileName[0] != '.') names.push_back(entry.cFileName);
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return names;
}

static const char* EditionKey(int sku) {
  return sku == 25 ? "Zentaro Studio\\installationPath" : "Zentaro Home\\installationPath";
}

bool RegisterHost(int sku, const std::string& folder, int build) {
  // A host folder with the program and its version file, registered under a
  // subkey that spells the folder with "$" for every backslash.
  MakeFolder(folder);
  char version[64];
  snprintf(version, sizeof version, "4.5.%d\n", build);
  HANDLE file = CreateFileA((folder + "\\zentaro.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written;
  WriteFile(file, "MZ", 2, &written, nullptr);
  CloseHandle(file);
  file = CreateFileA((folder + "\\version").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  WriteFile(file, version, static_cast<DWORD>(strlen(version)), &written, nullptr);
  CloseHandle(file);

  std::string subkey = folder + "\\";
  for (char& c : subkey)
    if (c == '\\') c = '$';
  HKEY edition, key;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, EditionKey(sku), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &edition, nullptr) != ERROR_SUCCESS)
    return false;
  LONG status = RegCreateKeyExA(edition, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  RegCloseKey(edition);
  return status == ERROR_SUCCESS;
}

void ForgetHosts() {
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "Zentaro Studio");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "Zentaro Studio");
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "Zentaro Home");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "Zentaro Home");
}

std::string ModuleFolder() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return ".";
  std::string folder(path, length);
  return folder.substr(0, folder.rfind('\\'));
}
