#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

class PixWorld;

// How the margins of a padded row are filled (count n values between margins of p each).
enum ig2EdgeType : int32_t {
  kEdgeConstant = 0,   // the fill value
  kEdgeMirror = 1,     // reflected with the edge value repeated: c b a | a b c | c b a
  kEdgeReplicate = 2,  // the edge value
  kEdgeWrap = 3,       // the row repeated: a b c | a b c | a b c
};

// Copies the count values of the source (when given) to buffer[margin ...] and fills the
// margins on both sides by the edge rule; the buffer holds count + 2 × margin values. Margins
// wider than the count keep folding (mirror) or repeating (wrap) the row. Without values
// (count 0) only the constant rule fills; unknown rules leave the margins alone.
void ig2iPadRow(int count, const Pix* source, int margin, Pix* buffer, ig2EdgeType edge, Pix constant);
void ig2iPadRow(int count, const float* source, int margin, float* buffer, ig2EdgeType edge, float constant);
void ig2iPadRow(int count, const int32_t* source, int margin, int32_t* buffer, ig2EdgeType edge, int32_t constant);

// The same for column x of the image's stored rows 0 .. count-1 (rows the image lacks, or a
// column outside it, leave those buffer entries as they were).
void ig2iPadColumn(int count, const PixWorld* image, int column, int margin, Pix* buffer, ig2EdgeType edge,
                   Pix constant);
