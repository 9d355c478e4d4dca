// The descriptions the shell adds to every filter's map after the filter's and its bases'.
#include "shell/FilterShell.h"
#include "shell/render/SplitScreenFilter.h"

void FilterShell::InitParameterMap(ParamDescription& map, unsigned) {
  if (HasSplitScreenAuto()) SplitScreenFilter::InitParameterMap(map);
}
