/*
 * Wraps Win32 file, folder and registry calls in helpers that answer with a bool or a string, and
 * each helper opens what it needs and closes it before returning. Only two things last across
 * calls: the pattern chunk kept by WriteFileOfSize and the serial counter of TempFolder.
 * RemoveTree, which TempFolder's destructor uses, walks a folder by calling itself on each entry.
 */
#include "kit/files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

std::string ModulePath() {
  char path[MAX_PATH * 4];
  // A path that fills the whole buffer comes back with a length equal to the buffer size and is
  // treated as unknown, so the result is either the whole path or empty.
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  return length && length < sizeof path ? std::string(path, length) : "";
}

std::string ModuleFolder() {
  std::string path = ModulePath();
  size_t end = path.find_last_of("\\/");
  // A bare name with no separator gives ".", the current folder.
  return end == std::string::npos ? "." : path.substr(0, end);
}

std::string SetupExePath() { return ModuleFolder() + "\\setup.exe"; }

std::string LastErrorText() { return "code " + std::to_string(GetLastError()); }

std::string SystemText(DWORD code) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its pointer in text, which is
  // why the pointer's address is passed; an unknown code leaves it null and the result is empty.
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                     FORMAT_MESSAGE_FROM_SYSTEM,
                 nullptr, code, 0x0400, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = text ? text : "";
  LocalFree(text);
  return result;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool ReadBytes(const std::string& path, std::string* bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes->clear();
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes->append(chunk, got);
  CloseHandle(file);
  return true;
}

bool WriteLargeFile(const std::string& path, LONGLONG size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  // Moving the pointer past the end and setting the end there makes the file that long without
  // writing its bytes.
  BOOL ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return ok;
}

bool WriteFileOfSize(const std::string& path, uint64_t bytes, unsigned seed) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The seed makes the first bytes of every file its own.
  static std::vector<unsigned char> chunk;
  if (chunk.empty()) {
    // The chunk is filled once per process and reused by every later call.
    chunk.resize(1 << 20);
    unsigned state = 12345;
    for (unsigned char& byte : chunk) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<unsigned char>(state >> 24);
    }
  }
  // This overwrites the chunk's first sizeof(unsigned) bytes, so every piece of up to 1 MiB
  // written below begins with the seed.
  memcpy(chunk.data(), &seed, sizeof seed);
  bool ok = true;
  for (uint64_t left = bytes; ok && left;) {
    // The file goes out in pieces of at most 1 MiB: 2.5 MiB is written as 1 MiB, 1 MiB and 0.5
    // MiB, and a size of 0 writes nothing and leaves an empty file.
    DWORD part = static_cast<DWORD>(std::min<uint64_t>(left, chunk.size()));
    DWORD written = 0;
    ok = WriteFile(file, chunk.data(), part, &written, nullptr) && written == part;
    left -= part;
  }
  CloseHandle(file);
  return ok;
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool RemoveTree(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A path that is already absent counts as removed.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  // Read-only is cleared first, so the delete below is not refused.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != 0;
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      std::string name = entry.cFileName;
      // The results for the children are not checked here; anything left behind makes
      // RemoveDirectoryA fail, so the return value still shows it.
      if (name != "." && name != "..") RemoveTree(path + "\\" + name);
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
  }
  return RemoveDirectoryA(path.c_str()) != 0;
}

bool CopyTo(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

std::vector<std::string> ListNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    // This skips "." and "..", and with them every other name that starts with a dot.
    if (entry.cFileName[0] != '.') names.push_back(entry.cFileName);
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return names;
}

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(sizeof base, base);
  static std::atomic<unsigned> serial{0};
  for (;;) {
    char name[MAX_PATH * 2];
    // The name joins the temp path, which ends in a backslash, with the process id and a serial
    // shared by all instances, e.g. "inst_test_4120_0"; when a name is already taken, the loop
    // moves on to the next serial.
    snprintf(name, sizeof name, "%sinst_test_%lu_%u", base, GetCurrentProcessId(), serial++);
    if (CreateDirectoryA(name, nullptr)) {
      path_ = name;
      return;
    }
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

bool DeleteRegistryTree(HKEY root, const std::string& subkey) {
  LONG status = RegDeleteTreeA(root, subkey.c_str());
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
  // The key itself is deleted as well in case it remains; the probe then decides, and the key
  // counts as gone only when it can no longer be opened.
  RegDeleteKeyA(root, subkey.c_str());
  HKEY probe;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS) return true;
  RegCloseKey(probe);
  return false;
}

bool CreateRegistryKey(HKEY root, const std::string& subkey) {
  HKEY key;
  if (RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}
