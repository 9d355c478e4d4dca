// What both "KRV Vo. Zizevid" classes (the current one and its older twin) declare and
// supervise alike: their own rows, the "Apply PixelChooser" switches and rows, the
// descriptions that have no control, and the relabelling of "Direction", "Gravity" and
// "Extra" by "Animation System" with the chooser group following the chooser's popup.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "aesdk/aesdk.h"
#include "filters/common/DescriptorRows.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "shell/params/ShellParamTypes.h"

class AEPixelChooserFilter;
class FilterShell;

namespace MrMercuryFilterNS {

// The current filter's own rows, "Radius X" to "Growth Rate" (the mask group included).
std::span<const AEParamInfo> OwnRows();
// Those rows without "Path Type" and the "AE Mask" group.
std::vector<AEParamInfo> ProducerOnlyRows();

// "Base Blob Height", "Clip Height", "Modify Lighting", "Modify Displacement", all on.
std::span<const glassfamily::ChooserSwitch> ChooserSwitches();
// "Apply PixelChooser", the four switches with an empty checkbox text, the group end.
std::vector<AEParamInfo> ApplyChooserRows();

// The height-field view, the single-job switch and the six descriptions nothing reads.
std::span<const familydescriptors::DescriptorRow> NoControlDescriptors();

// The start both supervisions share: the chooser's own supervision, then, with an effect and
// the host's parameter utilities, the parameter list copied and the host's state recorded.
struct Supervision {
  PF_Err result = 0;  // the answer when there is no copy to supervise
  PF_Err stored = 0;  // the answer once the controls are supervised
  PF_ParamDef* copy = nullptr;
  const PF_ParamUtilsSuite1* suite = nullptr;
};
Supervision BeginSupervision(AEPixelChooserFilter& filter);

// "Extra" greyed out, then "Direction", "Gravity" and "Extra" named and enabled by the
// "Animation System" item (a separator changes nothing more), then the "Apply PixelChooser"
// group enabled while the chooser is not "Off".
void SuperviseAnimationAndChooser(FilterShell& shell, PF_ParamDef* copy, const PF_ParamUtilsSuite1* suite);

}  // namespace MrMercuryFilterNS
