#pragma once

// The two tap profiles of the separable blurs: a box (flat, outermost taps partial) and a
// triangle (weights falling off linearly from the centre).
enum class BlurShape { kBox, kTriangle };
