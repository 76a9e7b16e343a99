#pragma once
// The wizard's pages by ShowPage number, handed to the InstallerWindow at its creation.
#include "shell/installer_window.h"

extern const PageTable wizardPages;
