/*
 * Renders one destination line of a source that is only shifted, not scaled or turned. The
 * dispatcher picks a function by the mapper's kind; that function turns the destination line into
 * a source line, builds a displacer with the mapper's weights and passes both to the shared run
 * helper. The helper clips the columns, mixes the covered run and fills the two ends. No state is
 * kept here between calls, and the output buffer must hold the full length.
 */
#include "resample/motion/TranslatedLine.h"

#include <algorithm>

#include "resample/displace/PixelDisplacer.h"
#include "resample/geometry/TranslationClass.h"

#if !defined(KRV_BUILD_FLOAT)

namespace {

void FillPixels(const DisplaceLineSettings& settings, Pix* out, int from, int to) {
  if (settings.compositeType == displace::kPixelDisplacerOverColor) {
    std::fill(out + from, out + to, settings.backgroundColor);
  } else if (settings.severalSamples) {
    std::fill(out + from, out + to, displace::Mixer<Pix>::Transparent());
  }
}

// Clips the line to the source columns the displacer's taps reach, fills the rest and runs
// the displacer on the run. A two-column displacer starts one column left of the source.
template <typename Displacer>
void RunLine(Displacer& displacer, const PixWorld& source, const DisplaceLineSettings& settings, int sourceLine,
             bool valid, int offset, bool twoColumns, Pix* out, int length) {
  if (settings.compositeType == displace::kPixelDisplacerOverColor) displacer.SetBackgroundColor(settings.backgroundColor);
  const int width = PixelDisplacer::ReadableWidth(source);
  // Pixel x reads source column x + offset. With offset -3 a one-column displacer starts at pixel
  // 3 (source column 0), while a two-column one starts at pixel 2, where the left tap is column -1
  // and only the right tap meets the source.
  const int first = twoColumns ? (offset < 0 ? -offset - 1 : 0) : std::max(0, -offset);
  // With width 10, offset -3 and length 20 the run ends at pixel 13, just after source column 9.
  // An offset beyond the width makes this negative, which the test below catches before any pixel
  // is addressed.
  const int end = int(std::min<long>(length, long(width) - offset));
  if (!valid || first >= end) {
    FillPixels(settings, out, 0, length);
    return;
  }
  FillPixels(settings, out, 0, first);
  displacer.MixPixels(out + first, sourceLine, first + offset, end - first);
  FillPixels(settings, out, end, length);
}

int SourceHeight(const PixWorld& source) { return PixelDisplacer::ReadableHeight(source); }

}  // namespace

void ResampleInPlaceLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                         int line, Pix* out, int length) {
  const int s = line + mapper.mLineOffset;
  InPlaceMixer displacer(source, settings.transparency, settings.compositeType, settings.deflicker);
  RunLine(displacer, source, settings, s, s >= 0 && s < SourceHeight(source), mapper.mColumnOffset, false, out,
          length);
}

void ResampleRollLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                      int line, Pix* out, int length) {
  const int s = line + mapper.mUpperLineOffset;
  RollDisplacer displacer(uint32_t(mapper.mUpperLineWeight), source, settings.transparency, settings.compositeType,
                          settings.deflicker);
  // The roll reads rows s and s + 1, and one of them may lie outside: with height 10, s runs from
  // -1 (only row 0 is inside) to 9 (only row 9 is inside).
  RunLine(displacer, source, settings, s, s >= -1 && s + 1 <= SourceHeight(source), mapper.mColumnOffset, false,
          out, length);
}

void ResampleCrawlLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                       int line, Pix* out, int length) {
  const int s = line + mapper.mLineOffset;
  CrawlDisplacer displacer(uint32_t(mapper.mLeftColumnWeight), source, settings.transparency, settings.compositeType,
                           settings.deflicker);
  RunLine(displacer, source, settings, s, s >= 0 && s < SourceHeight(source), mapper.mLeftColumnOffset, true, out,
          length);
}

void ResampleShiftLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                       int line, Pix* out, int length) {
  const int s = line + mapper.mUpperLineOffset;
  const bool valid = s >= -1 && s + 1 <= SourceHeight(source);
  if (settings.deflicker) {
    DiagonalDeflickerDisplacer displacer(uint32_t(mapper.mLeftColumnWeight), uint32_t(mapper.mUpperLineWeight), source,
                                         settings.transparency, settings.compositeType);
    RunLine(displacer, source, settings, s, valid, mapper.mLeftColumnOffset, true, out, length);
  } else {
    // Without deflicker the mapper's four bilinear weights are used as they are; the deflicker
    // displacer takes the column and row weights separately.
    const int* w = mapper.mBilinearWeights;
    DiagonalDisplacer displacer{static_cast<uint32_t>(w[0]), static_cast<uint32_t>(w[1]), static_cast<uint32_t>(w[2]),
                                static_cast<uint32_t>(w[3]), source, settings.transparency, settings.compositeType};
    RunLine(displacer, source, settings, s, valid, mapper.mLeftColumnOffset, true, out, length);
  }
}

// True means the kind was handled, even if the line missed the source and was only filled or left
// untouched.
bool ResampleTranslatedLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                            int line, Pix* out, int length) {
  switch (mapper.mKind) {
    case kMapperInPlace: ResampleInPlaceLine(mapper, source, settings, line, out, length); return true;
    case kMapperRoll: ResampleRollLine(mapper, source, settings, line, out, length); return true;
    case kMapperCrawl: ResampleCrawlLine(mapper, source, settings, line, out, length); return true;
    case kMapperShift: ResampleShiftLine(mapper, source, settings, line, out, length); return true;
    default: return false;
  }
}

#endif
