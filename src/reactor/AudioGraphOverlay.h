// The Beat Reactor's instrument panel drawn into a filter's output after its render: the
// spectrum as coloured bars, the sampler boxes and a level meter per apply slot. Coordinates
// of the runs count from the bottom of the frame (y = 0 is the bottom row); the runs never
// paint the frame's last column or its bottom row.
#pragma once

#include <cstdint>

#include "gl/Color.h"
#include "image/PixWorld.h"
#include "reactor/AudioReactor.h"

class FilterShell;
struct InternalReactorParams;

// What the panel reads of the filter's parameters.
struct AudioGraphSettings {
  float opacity = 1.0f;  // 0..1
  unsigned showGraph = 0;
  bool hasCorners = false;  // without the graph corner controls the panel fills the frame
  float corner1[2] = {0.0f, 0.0f};
  float corner2[2] = {0.0f, 0.0f};
  bool linkedToA[3] = {false, false, false};  // B and C on "Link to Sampler from Apply Options A"
  bool hasSamplerCorners[3] = {false, false, false};
  float samplerCorners[3][4] = {};  // x1, y1, x2, y2 as fractions of the frame
};

AudioGraphSettings ReadAudioGraphSettings(FilterShell& shell);

// Whether "Show Graph" asks for a graph in this render: "Yes", "With Black Background", or
// "Only in Draft Mode" below high quality.
bool AudioGraphWanted(FilterShell& shell);

// Draws the panel of `count` graph values (none: no bars), the slot levels (below -1e-9: slot
// not in use) and the used flags of the sampler boxes.
void DrawAudioGraph(const PixWorld& frame, const AudioGraphSettings& settings, const float* values, int64_t count,
                    const float levels[3], const GEN2::ReactorSampler samplers[3]);

// Draws the panel from what the render's reactor step left in the mix-in; nothing without
// graph values unless forced while "Show Graph" asks for a graph.
void Internal_RenderAudioGraph(const PixWorld& frame, InternalReactorParams& params, bool force = false);

// Colour c composited over a vertical run (y from min + 1 to max), a horizontal run (x from
// min to before max) and a box of both.
void DrawVerticalLine(const PixWorld& frame, const Pix& c, long x, long y0, long y1);
void DrawHorizontalLine(const PixWorld& frame, const Pix& c, long y, long x0, long x1);
void ColorInBoxedArea(const PixWorld& frame, const Pix& c, long x0, long x1, long y0, long y1);

namespace GEN2 {
// The nine colour stops of the bars, dark red through yellow and green to dark blue.
extern const OGL_KRV6_AE::Color s_GraphColors[9];
}  // namespace GEN2
