#pragma once
// Files, folders and registry keys on the real Win32 implementation, for the
// tests and the benchmarks: temporary folders, whole-file reads and writes,
// listings, trees removed, keys made and deleted.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The running executable, and its folder (the build's bin folder, beside setup.exe).
std::string ModulePath();
std::string ModuleFolder();
std::string SetupExePath();

std::string LastErrorText();        // "code N" for assertion messages
std::string SystemText(DWORD code);  // the system's text for an error code, as a report shows it

bool WriteBytes(const std::string& path, const std::string& bytes);
bool ReadBytes(const std::string& path, std::string* bytes);
bool FileExists(const std::string& path);    // a file, not a folder
bool FolderExists(const std::string& path);
bool MakeFolder(const std::string& path);    // made, or there already
// A file or a folder with everything in it, read-only files too; true when it is gone.
bool RemoveTree(const std::string& path);
// A file of the given size made by moving its end, so that it costs no time to
// write (Wine keeps it sparse) but as much to copy as any file of that size.
bool WriteLargeFile(const std::string& path, LONGLONG size);
// A file of exactly `bytes` real bytes of a pattern that depends on seed: not
// sparse and not all alike, so that nothing can copy it for free.
bool WriteFileOfSize(const std::string& path, uint64_t bytes, unsigned seed);
bool CopyTo(const std::string& from, const std::string& to);
// Names in the folder as the platform lists them, without names beginning with ".".
std::vector<std::string> ListNames(const std::string& folder);

// A fresh folder under GetTempPathA, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// Registry: deletes a key with everything below it; true when it is gone.
bool DeleteRegistryTree(HKEY root, const std::string& subkey);
bool CreateRegistryKey(HKEY root, const std::string& subkey);
