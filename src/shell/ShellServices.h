// Installs what the shell provides to the image core (the per-world effect options). Called
// at start-up: by the first multi-filter call, and by tests that need it earlier.
#pragma once

void InstallShellServices();
