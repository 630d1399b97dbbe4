// Where the drives of this machine are: A: the directory holding the installer program,
// C: the user's home directory.
#pragma once

#include "installer/dos_path.h"

namespace installer {

Drives ThisMachinesDrives();

}  // namespace installer
