// Makes the tracker pane of row 0x400015. The pane's own control installs its maker here;
// until one is installed, a plain pane with the same host declaration stands in, so parameter
// setup declares the same records either way.
#pragma once

class AEControl;
class FilterShell;

using TrackerPaneMaker = AEControl* (*)(FilterShell& filter, long controlNumber, const char* name);

// nullptr restores the stand-in.
void SetTrackerPaneMaker(TrackerPaneMaker maker);
AEControl* MakeTrackerPane(FilterShell& filter, long controlNumber, const char* name);
