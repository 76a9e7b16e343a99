#include "kit/drive.h"

#include <windows.h>

#include "kit/files.h"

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
  if (available.QuadPart <= bytes) return true;
  return WriteFileOfSize(kFiller, available.QuadPart - bytes, 1);
}

void SmallDrive::Unfill() {
  SetFileAttributesA(kFiller, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(kFiller);
}
