#pragma once

// Gives the contextual-control supervision its view of the sequence data: whether the call's
// record is live and the parameter records cached in its shell data.
void InstallSequenceSupervisionAccess();
