// Installs what the shell provides to the image core (the per-world effect options) and to
// its own later parts (panels, translation, sequence-data seams, the custom-control
// factory). Called at start-up: by the first multi-filter call, and by tests that need it
// earlier.
#pragma once

void InstallShellServices();
