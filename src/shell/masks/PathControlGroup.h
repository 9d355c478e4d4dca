// The mask path a path control chooses, as a new group of one path (the builder that
// AEPathControl::GetPathGroup calls, installed with the shell's services).
#pragma once

class AEPathControl;
class CPathGroup;

// Null without an owner's call, the path suites, or a path that reads whole; an open mask gets
// fill type 2, a closed one keeps 0.
CPathGroup* BuildPathControlGroup(AEPathControl& control, float seconds, bool scale);
