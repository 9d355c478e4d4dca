// Vertical row filters for interlaced video: field interpolation (rebuilds one field from
// the other) and deflicker (each row a weighted mean of itself and its neighbours).
#pragma once

#include "image/PixWorld.h"

// Rows of the field that is rebuilt: even rows when field is true, odd rows otherwise, within
// area's rows clipped to the image (the whole image when area is null). Runs on the calling
// thread.
void FieldInterpolateInPlace(const PixWorld& world, bool field, const ShortRect* area);

enum ReduceFlickerType : int32_t { kNoFlickerReduction = 0, kFlickerLight = 1, kFlickerMedium = 2, kFlickerStrong = 3 };

// One output row: count pixels of above, centre and below weighted by type into out. Any type
// but 1 to 3 writes nothing.
void AddUpLines(int count, const PixLine& out, const PixLine& above, const PixLine& centre, const PixLine& below,
                ReduceFlickerType type);

// Filters world in place on the job queue; type 0 does nothing. Throws LException with the
// memory error when the working copy cannot be made.
void Deflicker(const PixWorld& world, ReduceFlickerType type);
