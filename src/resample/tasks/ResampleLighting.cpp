/*
 * Gives the optional lighting hooks defaults that do nothing and report no light on a line, so a
 * subclass overrides only those its geometry needs; LightCount and ApplyLightToLine remain
 * mandatory.
 */
#include "resample/tasks/ResampleLighting.h"

ResampleLighting::~ResampleLighting() = default;

void ResampleLighting::SetLightLimits(const bool*, const int*, const int*, int) {}

bool ResampleLighting::LimitLightsToFootprint(int, int, int, const Vector3&, const Vector3&) { return false; }

void ResampleLighting::Compute2DLightForLine(int, const RectangleMapper&, float* const*) {}

void ResampleLighting::ComputeGridLightForLine(int, const PolygonMatrix&, int, int, const LightLines&) {}

void ResampleLighting::ComputeDraftLightForLine(int, const PolygonMatrix&, int, int, const LightLines&) {}
