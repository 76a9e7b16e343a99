/*
 * Prepares a small drive Q: for tests that need little free space. SmallDrive checks that Q:
 * exists and holds at most 64 MiB, then makes an empty work folder; whenever the drive cannot be
 * used, why_ keeps the reason. FillLeaving writes a filler file so that only the given number of
 * bytes stays free, and ReadOnly remounts the drive through a Unix shell. Skipped appends the
 * reason to a file named by an environment variable. UnixPath and RunUnix reach the host system
 * through a kernel32 export of Wine and /bin/sh.
 */
#include "kit/drive.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "kit/files.h"
#include "kit/processes.h"

static constexpr char kRoot[] = "Q:\\";
static constexpr char kFiller[] = "Q:\\filler";
// Larger than this, Q: is not the run's small drive.
static constexpr uint64_t kLargestSmallDrive = 64ull << 20;

SmallDrive::SmallDrive() {
  ULARGE_INTEGER available, total;
  if (GetDriveTypeA(kRoot) == DRIVE_NO_ROOT_DIR ||
      !GetDiskFreeSpaceExA(kRoot, &available, &total, nullptr)) {
    why_ = "no small drive Q: in this run (./tools/test mounts one when it runs as root)";
    return;
  }
  if (total.QuadPart > kLargestSmallDrive) {
    why_ = "Q: is not a small drive";
    return;
  }
  // Removes any filler left behind, so later free-space readings start from the drive's real
  // state.
  Unfill();
  RemoveTree(Folder());
  ready_ = MakeFolder(Folder());
  if (!ready_) why_ = "the work folder on Q: could not be made: " + LastErrorText();
}

SmallDrive::~SmallDrive() {
  if (!ready_) return;
  RemoveTree(Folder());
  Unfill();
}

bool SmallDrive::FillLeaving(uint64_t bytes) {
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(kRoot, &available, nullptr, nullptr)) return false;
  // When no more than bytes is free, nothing is written and the call still succeeds. With 10 MiB
  // free, FillLeaving of 4 MiB writes a 6 MiB filler.
  if (available.QuadPart <= bytes) return true;
  return WriteFileOfSize(kFiller, available.QuadPart - bytes, 1);
}

void SmallDrive::Unfill() {
  // Clears the attributes first, since DeleteFileA refuses a read-only file.
  SetFileAttributesA(kFiller, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(kFiller);
}

bool SmallDrive::ReadOnly(bool readOnly) const {
  return RunUnix(std::string("mount -o remount,") + (readOnly ? "ro " : "rw ") + UnixPath(kRoot));
}

const std::string& SmallDrive::Skipped(const std::string& caseName) const {
  // The file's Windows path, set by ./tools/test; unset when ctest runs alone.
  const char* skips = getenv("SMALL_DRIVE_SKIPS");
  FILE* file = skips && *skips ? fopen(skips, "a") : nullptr;
  if (file) {
    fprintf(file, "%s: %s\n", caseName.c_str(), why_.c_str());
    fclose(file);
  }
  return why_;
}

std::string UnixPath(const std::string& path) {
  using UnixName = char*(CDECL*)(const WCHAR*);
  auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  // As many wide characters as there are bytes, plus the terminator, is enough for any ANSI
  // conversion.
  std::wstring wide(path.size() + 1, L'\0');  // paths beyond MAX_PATH too
  int size = static_cast<int>(wide.size());
  if (!unixName || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], size)) return "";
  char* name = unixName(wide.c_str());
  if (!name) return "";
  std::string out = name;
  // The returned name is copied, then freed on the process heap.
  HeapFree(GetProcessHeap(), 0, name);
  return out;
}

bool RunUnix(const std::string& command) {
  // Wine starts a Unix program without a handle to wait on: it leaves a file when done.
  TempFolder temp;
  std::string done = temp / "done";
  PROCESS_INFORMATION shell;
  // touch runs only when the command succeeds, so a failing command shows as false once the
  // 10-second wait runs out.
  return StartProcess("Z:\\bin\\sh", "-c \"" + command + " && touch " + UnixPath(done) + "\"", "",
                      &shell) &&
         PumpUntil([&] { return FileExists(done); }, 10000);
}
