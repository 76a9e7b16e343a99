/*
 * Builds setup media and source folders on disk, and reads back the install log that a pass writes
 * beside setup.exe. HostileLogLines makes log lines for checking that a replay stays inside its
 * destination.
 */
#include "kit/medium.h"

#include <cstdio>
#include <cstring>

bool LayOutMedium(const std::string& folder) {
  // Stops at the first step that fails.
  return CopyTo(SetupExePath(), folder + "\\setup.exe") &&
         WriteBytes(folder + "\\setup.vsf", "volumeName=Disc 2") &&
         WriteBytes(folder + "\\license.txt", "Terms of use.");
}

std::string MakeSource(const std::string& folder, Files files) {
  MakeFolder(folder);
  for (const auto& file : files) WriteBytes(folder + "\\" + file.first, file.second);
  return folder;
}

bool MakeSampleSource(const std::string& folder, const char* prefix, int count, uint64_t bytes,
                      bool varySize) {
  if (!MakeFolder(folder)) return false;
  for (int i = 0; i < count; ++i) {
    char name[64];
    snprintf(name, sizeof name, "\\%s%05d.fvh", prefix, i);
    uint64_t size = varySize ? bytes + (i * 37) % 1000 : bytes;
    // For i = 30 with varySize, 30 * 37 % 1000 adds 110 bytes; seeding with i makes the first
    // bytes of each file differ.
    if (!WriteFileOfSize(folder + name, size, static_cast<unsigned>(i))) return false;
  }
  return true;
}

std::string InstalledName(const std::string& name) {
  // The suffix is compared case-insensitively and without a dot, so "a.FVH" gives "a.zts"; names
  // shorter than three characters stay as they are.
  if (name.size() < 3 || _stricmp(name.c_str() + name.size() - 3, "fvh") != 0) return name;
  return name.substr(0, name.size() - 3) + "zts";
}

std::string PassScene::LogBytes() const {
  std::string bytes;
  ReadBytes(LogPath(), &bytes);
  return bytes;
}

std::vector<std::string> PassScene::LoggedPaths() const {
  std::vector<std::string> paths;
  std::string log = LogBytes();
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find("\r\n", at);
    if (end == std::string::npos) end = log.size();
    if (log[at] == '*') paths.push_back(log.substr(at + 1, end - at - 1));
    // Lines end in CRLF; a last line without one still counts, and stepping past the end stops the
    // loop.
    at = end + 2;
  }
  return paths;
}

std::vector<std::string> HostileLogLines(const std::string& destination,
                                         const std::string& victim) {
  std::string toRoot;  // from destination up to its drive's root
  // One "..\" is added per backslash: C:\A\B gives ..\..\, which climbs from B up to C:\.
  for (char c : destination)
    if (c == '\\') toRoot += "..\\";
  // This drops the drive letter, its colon and the backslash, so victim must begin like C:\.
  std::string climb = toRoot + victim.substr(3);
  std::string slashed = climb;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  return {climb,
          "..\\..\\" + climb,
          slashed,
          "*" + destination + "\\" + climb,
          "*" + victim,
          "*\\\\?\\" + victim,
          "*\\\\.\\" + victim,
          "*\\\\localhost\\" + victim.substr(0, 1) + "$\\" + victim.substr(3)};
}
