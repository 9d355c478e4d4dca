// Where the custom controls of later subsystems come in: preset headers, picture separators,
// curves, graffiti buttons, colour correctors, gradients and load buttons (type bytes 25 to
// 29, 40 to 43, 54 to 58, 60 to 62 and 64, except 28 which the filter makes itself).
// The shell installs its own (MakeShellCustomControl) at start-up. Without an installed
// factory, or when it answers null, the control number is held by a PendingCustomControl that
// declares nothing.
#pragma once

#include <cstdint>

class AEControl;
class Host;
class KeyFrame;
class FilterShell;
class ParamDescriptionOwner;
struct AEParamInfo;

using CustomControlFactory = AEControl* (*)(FilterShell& shell, uint8_t typeByte, const AEParamInfo& entry,
                                            int controlNumber, const ParamDescriptionOwner& owner);
void InstallCustomControlFactory(CustomControlFactory factory);
CustomControlFactory GetCustomControlFactory();
// The custom controls of the overlays and controls room above the shell (load buttons, the
// three-way corrector, gradients, spline curves), installed by that room: the shell's own
// factory hands it every type byte it does not make itself.
void InstallOverlayControlFactory(CustomControlFactory factory);
CustomControlFactory GetOverlayControlFactory();
bool IsCustomControlType(uint8_t typeByte);

// The lazily checked-out key frame of lazy SmartFX mode (made by the host-layer code). Without
// one, key frames are filled at once.
using LazyKeyFrameFactory = KeyFrame* (*)(Host* host, FilterShell& shell);
void InstallLazyKeyFrameFactory(LazyKeyFrameFactory factory);
LazyKeyFrameFactory GetLazyKeyFrameFactory();
