// The ShowPage numbers and their pages. A new page adds its row here.
#include "pages/page_table.h"

#include "base/installer_state.h"
#include "pages/pages.h"

static const PageTableEntry kPageEntries[] = {
    {kPageWelcome, CreateWelcomePage},
    {kPageTerms, CreateTermsPage},
    {kPageSpaceCheck, CreateSpaceCheckPage},
    {kPageReady, CreateReadyPage},
    {kPageInstalling, CreateInstallingPage},
    {kPageComplete, CreateCompletePage},
};

const PageTable wizardPages = {
    .entries = kPageEntries,
    .count = sizeof kPageEntries / sizeof kPageEntries[0],
    .firstPage = kPageWelcome,
    .createErrorPage = CreateErrorPage,
};
