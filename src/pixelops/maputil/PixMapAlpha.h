#pragma once

#include "image/PixWorld.h"

class Host;

// Alpha operations over whole worlds. Functions taking a source and a destination work on
// the rows and pixels the two share.

// (1, 0, 0.5, 0.5) at the build's full scale: black in luma with both chroma channels
// at mid scale.
extern const Pix kYUVBlack;

// dst = src with colour mixed toward black (or kYUVBlack with yuv) by alpha; alpha 0 gives
// transparent and full alpha leaves the pixel. Rows run as jobs of the job queue.
void PreMultiply(const PixWorld& src, const PixWorld& dst, bool yuv);
// In place: colour / alpha, limited to 0 .. full, where alpha is neither 0 nor full. Loops on
// the calling thread.
void UnPreMultiplyBlack(const PixWorld& world);
// The same pixels with the rows as jobs of the job queue.
void UnPreMultiplyBlackOnJobs(const PixWorld& world);
// True without an image; otherwise true only when every alpha is full.
bool IsPixMapOpaque(const PixWorld& world);
// Percentage of n random samples whose alpha is 0, drawn from one process-wide sequence.
// No samples, or a world without pixels, answer 0.
float TransparentPercentage(const PixWorld& world, int samples);

void ScreenAlpha(const PixWorld& src, const PixWorld& dst, Host* host, float percent);
void MultiplyAlpha(const PixWorld& src, const PixWorld& dst, Host* host);
void CopyAlpha(const PixWorld& src, const PixWorld& dst, Host* host);
void CopyAndClearAlpha(const PixWorld& src, const PixWorld& dst, Host* host);
void CopyAndScaleAlpha(const PixWorld& src, const PixWorld& dst, float percent, Host* host);
// count pixels of src into dst (the same row allowed) as CopyAndScaleAlpha makes them: the
// alpha times percent / 100, the colours kept.
void CopyAndScaleAlphaRow(const Pix* src, Pix* dst, long count, float percent);

// Every pixel outside r becomes transparent black.
void ClearOutsideRect(const PixWorld& world, const ShortRect& r);
// Edge alphas: the first and last column get sideAlpha, the top and bottom rows
// topBottomAlpha (each only when neither 0 nor 1), the corners always their product.
void AlphaOutline(const PixWorld& world, float sideAlpha, float topBottomAlpha);
