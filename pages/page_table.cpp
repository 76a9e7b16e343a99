// The ShowPage numbers and their pages. A new page adds its row here.
#include "app/installer_state.h"
#include "pages/pages.h"

struct PageEntry {
  int number;
  HWND (*create)(HWND parent);
};

static const PageEntry pageTable[] = {
    {kPageWelcome, CreateWelcomePage},
    {kPageTerms, CreateTermsPage},
    {kPageSpaceCheck, CreateSpaceCheckPage},
    {kPageReady, CreateReadyPage},
    {kPageInstalling, CreateInstallingPage},
    {kPageComplete, CreateCompletePage},
};

HWND CreatePageByNumber(int pageNumber, HWND parent) {
  for (const PageEntry& entry : pageTable)
    if (entry.number == pageNumber) return entry.create(parent);
  return nullptr;
}
