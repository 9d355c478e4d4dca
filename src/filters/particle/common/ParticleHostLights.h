// The host's composition lights of a particle pass, from the filter behind the pass's host.
#pragma once

#include <memory>

class AELights;
class BaseKeyFrame;
class Host;

namespace particlefamily {

// The lights for the frame, the two floats converting an output column and row into the
// lights' units; null when the host is not an effect host's or the filter brings no lights.
std::unique_ptr<AELights> PassHostLights(Host* host, BaseKeyFrame& keyFrame, float unitsPerColumn, float unitsPerRow);

}  // namespace particlefamily
