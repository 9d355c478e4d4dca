// Installs what the overlays and custom controls provide to the shell below them: the
// composition-window events' road to the overlay root, the three-way corrector's presets, and
// the custom controls the shell's parameter setup makes by type byte (load buttons, the
// three-way corrector, gradients, spline curves). The module installs them when it loads;
// test programs that need them call InstallUiServices.
#pragma once

void InstallUiServices();
