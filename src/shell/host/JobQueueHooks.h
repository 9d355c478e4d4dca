// Connects the module's job queue to the host objects: Host::GetBankQueue hands out the
// queue, and the effect host answers stop checks made inside jobs from the render's stop flag
// instead of calling the host. Done when the module loads; callable again (tests).
#pragma once

void InstallJobQueue();
