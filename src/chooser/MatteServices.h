#pragma once

// Hands the mattes to the code that asks for them through its seams: the drop shadow
// helper's renderer, the layer renderer's soft shadow and the spread blur's work maps. Runs at module load; test programs
// call it themselves.
void InstallMatteServices();
