/*
 * Turns a channel choice into the set of channels to take back from the source, the form in which
 * ChannelMixer applies it.
 */
#include "pixelops/filter/ChannelChoices.h"

RestoredChannels RestoredFor(OutputChannelChoice choice) {
  switch (choice) {
    case kOutputRedOnly: return {false, false, true, true};
    case kOutputGreenOnly: return {false, true, false, true};
    case kOutputBlueOnly: return {false, true, true, false};
    case kOutputRedGreen: return {false, false, false, true};
    case kOutputRedBlue: return {false, false, true, false};
    case kOutputGreenBlue: return {false, true, false, false};
    case kOutputAlpha: return {false, true, true, true};
    // The all-colours and difference choices end here as well as unknown values: nothing is
    // restored.
    default: return {false, false, false, false};
  }
}

// Here the colour choices other than kBlurColours count alpha differently from the output choices:
// kBlurRed restores alpha, kOutputRedOnly leaves it as processed.
RestoredChannels RestoredFor(BlurChannels channels) {
  switch (channels) {
    case kBlurColours: return {true, false, false, false};
    case kBlurAlphaOnly: return {false, true, true, true};
    case kBlurRed: return {true, false, true, true};
    case kBlurGreen: return {true, true, false, true};
    case kBlurBlue: return {true, true, true, false};
    case kBlurRedGreen: return {true, false, false, true};
    case kBlurRedBlue: return {true, false, true, false};
    case kBlurGreenBlue: return {true, true, false, false};
    default: return {false, false, false, false};
  }
}
