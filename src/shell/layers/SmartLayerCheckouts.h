// What smart pre-render and smart render agree on about layer checkouts: which controls the
// pre-render checks out (so the render may take their pixels by checkout identifier) and the
// re-selection of the description map after a host call that may have re-entered the suite.
#pragma once

class FilterShell;

// Control 0 (the source) and every valid layer control that has a host index and is not
// a reference-only layer. The checkout identifier is the control number.
bool IsPreRenderLayerControl(FilterShell& shell, int control);

// A checkout may have re-entered the suite for another filter on this thread: select the
// description map of the filter on top of the identifier stack again.
void ReselectDescriptionMap();
