// The host's composition lights of a render pass in shading form, for the lit filters and the
// renderer base.
#pragma once

#include <memory>

class AELights;
class BaseKeyFrame;
class FilterShell;

// The lights of the composition at the current time (spots that cast shadows as point lights,
// parallel lights moved far out along their direction), with the light group's surface terms
// from the key frame; scaleX and scaleY turn pixels of the render into the lights' units. A
// host without the light suites gives none. Null when the filter does not announce host
// lights or "Use Host Lights" is off.
std::unique_ptr<AELights> MakeCompositionLights(FilterShell& shell, BaseKeyFrame& keyFrame, float scaleX,
                                                float scaleY);

// Lets every renderer base build the lights of its filter.
void InstallCompositionLightsService();
