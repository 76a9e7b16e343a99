#include "engine/pass_state.h"

#include <windows.h>

#include <cstdarg>

#include "base/text.h"

std::atomic<int> countOnly{0};
std::atomic<int> workerDone{0};
std::atomic<int> installFailed{0};
std::atomic<int> itemCount{0};
std::atomic<int> stopRequested{0};
char failureMessage[kNameSize];
FILE* installLogFile = nullptr;
FILE* homeLogFile = nullptr;

static char statusText[kStatusTextSize];
// A slim lock: std::mutex would pull most of the C++ runtime into setup.exe.
static SRWLOCK statusTextLock = SRWLOCK_INIT;

void SetStatusText(const char* format, ...) {
  // Formatted outside the lock, so the UI thread waits only for the copy.
  char text[kStatusTextSize];
  va_list args;
  va_start(args, format);
  TextFormatV(text, sizeof text, format, args);
  va_end(args);
  AcquireSRWLockExclusive(&statusTextLock);
  TextCopy(statusText, text);
  ReleaseSRWLockExclusive(&statusTextLock);
}

void CopyStatusText(char* out, size_t size) {
  AcquireSRWLockShared(&statusTextLock);
  TextCopy(out, size, statusText);
  ReleaseSRWLockShared(&statusTextLock);
}

void EndPass(bool failed) {
  if (failed) installFailed.store(1);
  workerDone.store(1, std::memory_order_release);
}
