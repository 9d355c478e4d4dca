#pragma once

// The translation classes of a mapped rectangle: which pixel displacer renders a sample whose
// mapping is a pure translation, with its whole-pixel offsets and 1/256 weights. The integer
// builds take these fast paths; the area path is always right, so anything doubtful stays
// general.
enum MapperKind : int {
  kMapperGeneral = 0,
  kMapperInPlace = 1,  // whole pixels in both directions
  kMapperRoll = 2,     // whole columns, a fraction of a line vertically
  kMapperCrawl = 3,    // a fraction of a pixel horizontally, whole lines
  kMapperShift = 4,    // fractions in both directions
};

struct TranslationClass {
  int kind = kMapperGeneral;
  int columnOffset = 0;      // in place, roll: source column = destination column + offset
  int lineOffset = 0;        // in place, crawl: source line = destination line + offset
  int upperLineOffset = 0;   // roll, shift: the upper of the two source lines
  int upperLineWeight = 0;   // roll, shift: its weight
  int leftColumnOffset = 0;  // crawl, shift: the left of the two source columns
  int leftColumnWeight = 0;  // crawl, shift: its weight
  // Shift: the taps (upper, left), (upper, right), (lower, left), (lower, right).
  int bilinear[4] = {0, 0, 0, 0};
};

// An offset whose fraction is below this counts as whole.
inline constexpr float kWholePixelTolerance = 0.008f;

// Classifies the rectangle whose source corners land at (top, left) and (bottom, right) of
// the destination. Only a pure translation (cell kind 0: axis-aligned, unit scale) of a
// whole, unflipped source is classified; a partial source, a flip, a scaled cell or offsets
// that are not finite numbers leave the general kind.
TranslationClass ClassifyTranslation(float top, float left, float bottom, float right, int cellKind,
                                     bool partialSource);
