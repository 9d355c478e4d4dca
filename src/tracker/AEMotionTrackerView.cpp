// The tracker view: what the frame shows while a feature is tracked, in place of the effect.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/BuildPixel.h"
#include "params/KeyFrame.h"
#include "pixelops/blend/PixelTables.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/filter/LevelsGamma.h"
#include "pixelops/maputil/PixMapColour.h"
#include "pixelops/maputil/PixMapOffset.h"
#include "pixelops/rows/ColorInterpolation.h"
#include "platform/strings/StringLists.h"
#include "shell/common/HostIdentification.h"
#include "shell/render/RenderAlert.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerViewDrawing.h"
#include "ui/OverlayColors.h"

namespace {

constexpr uint32_t kSharedRegionID = 0x40001D;
constexpr uint32_t kMinimumResolutionID = 0x400086;
constexpr uint32_t kLookAheadFramesID = 0x400087;
constexpr uint32_t kPathStartColourID = 0x400062;
constexpr uint32_t kPathEndColourID = 0x400063;
constexpr uint32_t kPathCurrentColourID = 0x400064;
constexpr uint32_t kColourSpaceID = 0x400065;
constexpr uint32_t kKeyFrameBoxColourID = 0x400069;
constexpr uint32_t kColourByTimeID = 0x40006D;
constexpr uint32_t kColourRangeID = 0x40006E;
constexpr uint32_t kCurrentBoxSizeID = 0x40006F;
constexpr uint32_t kFrameBoxSizeID = 0x400070;
constexpr uint32_t kScaleBoxesID = 0x400071;
constexpr uint32_t kCurrentBoxColourID = 0x400072;
constexpr uint32_t kTrimmedColourID = 0x400073;
constexpr uint32_t kKeyFrameBoxStyleID = 0x400074;

// The View popup.
enum View { kRegions = 0, kPath = 1, kRegionsAndPath = 2, kPathWithBoxes = 3, kPathWithBoxesDark = 4,
            // The order of the values matters: CompositeMotionPath treats everything from
            // kPathWithBoxes up as a view with boxes, and everything up to kPathWithBoxesDark as a
            // view that adds the user offsets.
            kPathBoxesNoOffset = 5, kPathBoxesNoOffsetDark = 6 };

// Alerts of list 420.
constexpr unsigned kTrackerReset = 80;
constexpr unsigned kInsufficientResolution = 82;
constexpr unsigned kStartPointReset = 96;
constexpr unsigned kNoActiveTrackers = 100;
constexpr unsigned kOutsideTrimActive = 101;
constexpr unsigned kOutsideTrimOne = 102;
constexpr unsigned kPremiereCS3 = 112;
constexpr unsigned kTimeReversed = 129;
constexpr unsigned kLookAheadExceeded = 132;
constexpr unsigned kLookAheadClipShort = 134;
constexpr unsigned kLookAheadClipLong = 133;
constexpr float kMessageDimming = 160.0f;

// Rows are indexed by tracker. Both colours of a row go to the same DrawContrasting2PixelBox call,
// along with a threshold.
const Pix32 kTargetColours[4][2] = {{kTrackerTarget1, kTrackerTarget1Alt}, {kTrackerTarget2, kTrackerTarget2Alt},
                                    {kTrackerTarget3, kTrackerTarget3Alt}, {kTrackerTarget4, kTrackerTarget4Alt}};
const Pix32 kSearchColours[4][2] = {{kTrackerSearch1, kTrackerSearch1Alt}, {kTrackerSearch2, kTrackerSearch2Alt},
                                    {kTrackerSearch3, kTrackerSearch3Alt}, {kTrackerSearch4, kTrackerSearch4Alt}};

// The host's own words for rewinding after the look-ahead was exceeded.
unsigned RewindMessage() {
  // The first host that matches decides; 79 serves all the others.
  if (xIsRunningMotion()) return 97;
  if (IsRunningPRM()) return 87;
  if (IsRunningFCP()) return 93;
  if (xIsRunningTVQ()) return 94;
  if (xIsRunningCombustion()) return 95;
  return 79;
}

// A Vector2 position carries the vertical coordinate in x and the horizontal one in y, which is
// why x is compared with v here and multiplied by the height further down.
bool IsUnset(Vector2 p) { return p.x == kUninitializedPoint.v && p.y == kUninitializedPoint.h; }

// PixFloat puts alpha first, then red, green and blue, each scaled from 0..255 to 0..1.
PixFloat FromPix32(const Pix32& c) {
  return PixFloat{{c.alpha / 255.0f, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f}};
}

// Hue turned half a turn with lightness and saturation kept: max + min - c per channel.
Pix Complement(const Pix& c) {
  // For red 200, green 100, blue 50 the sum of high and low is 250, which gives 50, 150, 200.
  // Every result lies between low and high, so the cast back loses nothing, and a grey comes out
  // unchanged. Alpha is kept from the copy.
  const auto high = std::max({c.red, c.green, c.blue});
  const auto low = std::min({c.red, c.green, c.blue});
  Pix out = c;
  out.red = decltype(c.red)(high + low - c.red);
  out.green = decltype(c.green)(high + low - c.green);
  out.blue = decltype(c.blue)(high + low - c.blue);
  return out;
}

}  // namespace

// Returns 1 once the output has been drawn, 0 when nothing was drawn here, 2 when tracker data is
// unavailable, the analysis fails without a message or an exception is caught, and 3 when Analyze
// returns 3.
int AEMotionTrackerFilter::RenderMotionTracker(const PixWorld& source, const PixWorld& output, unsigned*, short) {
  const int slots = GetNumMotionTrackers();
  bool drives = false;
  for (int t = 0; t < slots; ++t) drives = drives || GetMTApplyParam(unsigned(t)) != 0;
  StuffMotionTrackerParmsInKeyframe(GetKeyFrame(), drives);
  // The preprocessed view is finished before any tracker state is touched, so it works without
  // tracker data or an active tracker.
  if (GetBoolParam(kViewPreprocessedID)) {
    if (NeedsPreFilter()) {
      PreFilter(source, output);
    } else {
      CopyOffsetPixMap(source, output, LongPoint{0, 0});
    }
    return 1;
  }
  SetLookAheadCount(int32_t(std::lround(GetFloatParam(kLookAheadFramesID))));
  // The limits sit just below a half and a quarter so that sizes rounded down by the host still
  // pass: 500 of 1001 pixels is 0.4995, which a limit of 0.5 would refuse.
  static constexpr float kResolutions[3] = {1.0f, 0.499f, 0.249f};
  // The clamp keeps any higher option value inside the three-entry table.
  mTrackingResolution = kResolutions[std::min(GetOption(kMinimumResolutionID), 2u)];
  mTrackingOnTheFly = GetBoolParam(kTrackOnTheFlyID);
  if (mTrackingOnTheFly) {
    if (IsRunningPRMCS3() && !IsRunningPRMCS4()) {
      RenderAlert(source, output, kMessageDimming, kPremiereCS3);
      return 1;
    }
    if (GetLocalTimeStep(false) <= 0) {
      RenderAlert(source, output, kMessageDimming, kTimeReversed);
      return 1;
    }
  }
  InitTrimSettings();
  // With no tracking asked for and no parameter driven by a tracker there is nothing to do, and
  // leaving here avoids creating tracker data.
  if (!mTrackingOnTheFly && !drives) return 0;
  if (HasMotionTracker()) RestoreMTSequenceData(true);
  bool anyActive = false;
  for (int t = 0; t < slots; ++t) anyActive = anyActive || IsTrackerActive(t);
  if (!anyActive) {
    mTrackerMessage = kMTNoActiveTrackers;
    PostRenderMessage(source, output);
    return 1;
  }
  // The data can still be null after the restore that creates it, because its allocation reports
  // failure with a null pointer.
  if (!HasMotionTracker() || GetTrackerSequenceData() == nullptr) return 2;
  try {
    MotionTrackerAE* data = GetTrackerSequenceData();
    for (int t = 0; t < slots; ++t) {
      const int x = GetMTApplyParam(unsigned(t));
      // The tracker data outlives the call, so each list is emptied first; otherwise it would gain
      // a group on every render. A parameter x of 7 gives the group {7, 8}, and 0 gives {0, 0}.
      data->ClearApplyParamList(t);
      data->AddApplyParamGroup(t, MTParamGroup{uint32_t(x), x != 0 ? uint32_t(x + 1) : 0u});
    }
    data->mFieldRendering = GetFieldRendering();
    // This second restore finds the data that the first may just have made, and takes it through
    // the attaching and FitToLayer steps that the creating path skips. It can also delete data or
    // replace the pointer, so the pointer has to be fetched again.
    RestoreMTSequenceData(false);
    data = GetTrackerSequenceData();
    if (data == nullptr) {
      mTrackerMessage = kMTCorruptTracker;
      PostRenderMessage(source, output);
      return 1;
    }
    data->mFrameRate = mLink.GetHostFPS();
    data->SetFilter(&mLink);

    const bool fields = GetFieldRendering();
    int64_t part = GetCurrentPart();
    // From here on part counts frames: parts 8 and 9 both become 4. Analyze and CompositeUserInfo
    // receive this value, while CompositeTrackerPosition needs parts and gets it doubled again.
    if (fields) part /= 2;
    if (mTrackingOnTheFly) {
      // The frame the host asks for against the layer at full resolution.
      const long width = source.GetWidth();
      const long height = source.GetHeight();
      const double fullWidth = double(FullResPixelWidth());
      const double fullHeight = double(FullResPixelHeight(false));
      // The smaller of the two ratios counts. A full size of zero gives a ratio of 0, which is
      // below every limit and so ends in a message.
      const double r = fullWidth > 0 && fullHeight > 0 ? std::min(width / fullWidth, height / fullHeight) : 0.0;
      if (r < mTrackingResolution || height <= 110) {
        // The outer test decides whether there is a message, the inner one which. At full
        // resolution a frame of 200 by 110 is reported as too small, while one of 200 by 115
        // passes.
        mTrackerMessage = width <= 159 || height <= 119 ? kMTSourceTooSmall : kMTInsufficientResolution;
      }
      // This test runs last, so a size mismatch replaces either of the messages above.
      if (!(source.Box() == output.Box())) mTrackerMessage = kMTSizeMismatch;
    }
    if (mTrackerMessage != kMTNoMessage) {
      PostRenderMessage(source, output);
      // The marks and the path are left off for insufficient resolution; for every other message
      // they are drawn over the dimmed frame.
      if (mTrackerMessage != kMTInsufficientResolution) CompositeUserInfo(output, part);
      return 1;
    }
    // Without tracking on the fly, the recorded track is only applied to the key frame. The 0
    // tells the caller that no view was drawn.
    if (!mTrackingOnTheFly) {
      ApplyMotionTrackers(*GetKeyFrame());
      return 0;
    }
    // The rectangle is given as top, left, bottom, right, hence the height before the width.
    const int analysed = data->Analyze(ShortRect{0, 0, int16_t(output.GetHeight()), int16_t(output.GetWidth())}, int(part));
    // A result of 2 with a message set is explained to the user in the frame and counts as drawn;
    // without one it is passed on as a failure.
    if (analysed == 2) {
      if (mTrackerMessage == kMTNoMessage) return 2;
      PostRenderMessage(source, output);
      return 1;
    }
    if (analysed == 3) return 3;
    PixWorld view;
    const PixWorld* searched = data->GetSearchPixMap();
    // A result of 4 shows the source. Otherwise the view is a copy of the pix map that was
    // searched, or of the source if that map has no pixels.
    if (analysed == 4) {
      view = source;
    } else {
      const PixWorld& from = searched->GetBaseAddress() != nullptr ? *searched : source;
      view.Size(from, true);
      CopyOffsetPixMap(from, view, LongPoint{0, 0});
    }
    // A message found here was set during the analysis, since earlier ones have already returned.
    if (mTrackerMessage != kMTNoMessage) {
      PostRenderMessage(view, output);
      CompositeUserInfo(output, part);
      return 1;
    }
    SetParamChanged();
    CopyOffsetPixMap(view, output, LongPoint{0, 0});
    if (mTrackerMessage == kMTNoMessage) {
      CompositeTrackerPosition(output, fields ? 2 * part : part);
    } else {
      PostRenderMessage(view, output);
    }
    CompositeUserInfo(output, part);
    if (AreAllActiveTrackersTrimmed()) {
      // PostRenderMessage blacks out its output before compositing the source over it, so the
      // finished view must be copied first; passing the output as both would leave only black.
      PixWorld copy;
      copy.Size(output, true);
      CopyOffsetPixMap(output, copy, LongPoint{0, 0});
      mTrackerMessage = kMTOutsideTrimRange;
      PostRenderMessage(copy, output);
    }
    ApplyMotionTrackers(*GetKeyFrame());
    return 1;
  } catch (...) {
    return 2;
  }
}

// Fills the output with black and composites the source over it at partial strength, which gives a
// dimmed frame for the alert. Source and output must not share pixels. Cases that copy the source
// again undo the dimming.
void AEMotionTrackerFilter::PostRenderMessage(const PixWorld& source, const PixWorld& output) {
  output.Fill(output.Box(), Pix::Black);
  CompositePixMaps(source, output, nullptr, kMessageDimming, false);
  unsigned message = 0;
  switch (mTrackerMessage) {
    case kMTLookAheadExceeded:
      // A negative mAlertFrame means that there is no frame to name, so the host's plain rewinding
      // alert is used. Otherwise the frame number goes into the alert together with a second text,
      // chosen by host.
      if (mAlertFrame < 0) {
        RenderAlert(source, output, kMessageDimming, RewindMessage());
      } else {
        RenderAlert(source, output, kMessageDimming, kLookAheadExceeded, true, mAlertFrame,
                    xIsRunningMotion() || IsRunningFCP() ? kLookAheadClipShort : kLookAheadClipLong);
      }
      return;
    case kMTTrackerDataReset: message = kTrackerReset; break;
    case kMTInsufficientResolution:
      // Premiere gets the plain source back, with neither dimming nor an alert.
      if (IsRunningPRM()) {
        CopyOffsetPixMap(source, output, LongPoint{0, 0});
        return;
      }
      message = kInsufficientResolution;
      break;
    case kMTStartPointChanged: message = kStartPointReset; break;
    case kMTNoActiveTrackers: message = kNoActiveTrackers; break;
    case kMTOutsideTrimRange:
      // The wording about active trackers is needed only when there are several trackers whose
      // trims can differ; linked trims share the single-tracker wording.
      message = GetNumMotionTrackers() > 1 && !GetBoolParam(kLinkTrimsID) ? kOutsideTrimActive : kOutsideTrimOne;
      break;
    case kMTSourceTooSmall: CopyOffsetPixMap(source, output, LongPoint{0, 0}); return;
    case kMTCorruptTracker:
    case kMTMissingTrackerData:
    case kMTSizeMismatch: {
      const char* text = mTrackerMessage == kMTCorruptTracker     ? "Unexpected Corrupt Tracker"
                         : mTrackerMessage == kMTMissingTrackerData ? "Unexpected Missing Tracker"
                                                                    : "Unexpected Size Mismatch";
      char title[1] = {0};
      // The literal is copied because RenderMessage is handed a writable buffer.
      std::string body = text;
      output.RenderMessage(title, body.data());
      return;
    }
    default: return;
  }
  // Reached only by the cases that chose a message number; the others have returned.
  RenderAlert(source, output, kMessageDimming, message);
}

// Draws the target box, and the search box where there is such a control, for each tracker. The
// part is a true part number, not a frame. Views without regions draw nothing here.
void AEMotionTrackerFilter::CompositeTrackerPosition(const PixWorld& output, int64_t part) {
  const unsigned view = GetOption(kViewID);
  if (view != kRegions && view != kRegionsAndPath) return;
  MotionTrackerAE* data = GetTrackerSequenceData();
  const int slots = GetNumMotionTrackers();
  const bool shared = GetBoolParam(kSharedRegionID);
  const long smaller = std::min(output.GetWidth(), output.GetHeight());
  const bool fields = GetFieldRendering();
  for (int t = 0; t < slots && t < kTrackerCount; ++t) {
    // A shared region takes its sizes from the first tracker, while each tracker keeps its own
    // position and colours.
    const int from = shared ? 0 : t;
    const float target = std::round(GetFloatParam(kTrackerWidths[from]));
    // The search box is never smaller than the target box: a target of 40 with a search width of
    // 25 gives 40 for both.
    const float search = std::max(target, std::round(GetFloatParam(kTrackerSearchWidths[from])));
    Vector2 position = kUninitializedVector;
    // The position comes from three sources in turn: extrapolation outside the trim, then the
    // recorded track, then the key-framed point if the result is still unset. The lower bound of 0
    // stops a negative part from becoming a huge unsigned one.
    if (IsPartTrimmed(t, uint32_t(std::max<int64_t>(part, 0))) && CanExtrapolateTracker(t, part)) {
      position = GetExtrapolatedTrackerPosition(t, part, false);
    } else if (data != nullptr) {
      position = data->GetTrackerPositionAbsoluteNoInterp(t, part);
    }
    if (IsUnset(position)) position = GetTrackerKFPosition(short(t));
    // Positions are fractions of the frame, vertical first: x of 0.25 in 1080 rows gives row 270.
    const ShortPoint centre{int16_t(std::lround(float(output.GetHeight()) * position.x)),
                            int16_t(std::lround(float(output.GetWidth()) * position.y))};
    unsigned threshold = 100;
    // With three or more trackers, the first and fourth use a threshold of 80 and the second and
    // third 120; one or two trackers use 100.
    if (slots >= 3) threshold = (t == 0 || t == 3) ? 80 : 120;
    DrawContrasting2PixelBox(output, centre, unsigned(RegionHalfSize(target, smaller)), kTargetColours[t][0],
                             kTargetColours[t][1], threshold, fields, GetPixelAspect());
    if (HasSearchWidthControl()) {
      DrawContrasting2PixelBox(output, centre, unsigned(RegionHalfSize(search, smaller)), kSearchColours[t][0],
                               kSearchColours[t][1], threshold, fields, GetPixelAspect());
    }
  }
}

// Attaches existing tracker data if the call has none yet, but never creates any: without data no
// path is drawn.
void AEMotionTrackerFilter::CompositeMotionPath(const PixWorld& output) {
  if (GetTrackerSequenceData() == nullptr) RestoreMTSequenceData(false);
  MotionTrackerAE* data = GetTrackerSequenceData();
  if (data == nullptr) return;
  data->mFieldRendering = GetFieldRendering();
  for (int t = 0; t < GetNumMotionTrackers(); ++t) CompositeMotionPath(output, t);
}

void AEMotionTrackerFilter::CompositeMotionPath(const PixWorld& output, int tracker) {
  // The per-tracker tables have kTrackerCount entries, whereas the caller counts up to
  // GetNumMotionTrackers.
  if (tracker < 0 || tracker >= kTrackerCount) return;
  const unsigned view = GetOption(kViewID);
  const bool onTheFly = mTrackingOnTheFly;
  // The regions view hides the path only while tracking on the fly. Otherwise the view does not
  // hide it, and the show-path parameter decides below.
  if (view == kRegions && onTheFly) return;
  const bool boxes = view >= kPathWithBoxes;
  // In the view with both regions and path the current frame gets no box of its own.
  const bool currentBox = view == kRegions || view == kPath || boxes;
  const bool offsets = view <= kPathWithBoxesDark && !onTheFly;
  if (GetTrackerSequenceData() == nullptr) RestoreMTSequenceData(false);
  const long step = GetLocalTimeStep(false);
  if (step == 0) return;
  const int64_t total = GetInData()->total_time / step;
  if (total + 1 <= 0) return;
  if (!onTheFly && !GetBoolParam(kShowMotionPathID)) return;
  // The picture is darkened before the loop draws, so that the path and its boxes keep their full
  // brightness.
  if (view == kPathWithBoxesDark || view == kPathBoxesNoOffsetDark) {
    const float full = float(kBuildWhiteLevel);
    LevelsGamma(nullptr, output, output, output, nullptr, 0.0f, 0.0f, full, 1.0f, 0.0f, 0.5f * full,
                kOutputAllColours, 0, nullptr, nullptr, 0, 0);
  }
  const int64_t current = GetInData()->current_time / step;
  const int64_t window = std::lround(GetFloatParam(kPathFramesID));
  // The end is exclusive. At frame 50 with a window of 10 in a layer of 200, the path covers
  // frames 40 to 60: first is 40 and end is 61.
  const int64_t first = std::max<int64_t>(0, current - window);
  const int64_t end = std::min<int64_t>(total + 1, current + window + 1);
  int64_t a = 0;
  int64_t b = 0;
  // a and b are the frames at which the start and finish colours are reached. They come from the
  // trim or from the drawn window; any other option leaves both at 0.
  switch (GetOption(kColourRangeID)) {
    case 0: a = GetFirstTrackingFrame(tracker); b = std::min<int64_t>(GetLastTrackingFrame(tracker) + 1, total); break;
    case 1: a = first; b = end; break;
    default: break;
  }
  // The path's colours are options of the description, read from the key frame.
  KeyFrame* keyFrame = GetKeyFrame();
  const auto colour = [&](uint32_t id) {
    // Without a key frame every colour falls back to black.
    const Pix32 c = keyFrame != nullptr ? keyFrame->GetParamValue(id).Colour() : Pix32::Black;
    return tracker_view::ToBuildPixel(FromPix32(c));
  };
  const Pix start = colour(kPathStartColourID);
  const Pix finish = colour(kPathEndColourID);
  const Pix now = colour(kPathCurrentColourID);
  const Pix trimmedColour = colour(kTrimmedColourID);
  const Pix keyBox = colour(kKeyFrameBoxColourID);
  const Pix currentBoxColour = colour(kCurrentBoxColourID);
  const ColorSpace space = ColorSpace(std::min(GetOption(kColourSpaceID), 2u));
  const bool byTime = GetBoolParam(kColourByTimeID);
  const unsigned keyStyle = GetOption(kKeyFrameBoxStyleID);
  const float frameBox = GetFloatParam(kFrameBoxSizeID);
  const float currentBoxSize = GetFloatParam(kCurrentBoxSizeID);
  // The path is read in field parts if either this call or the tracker data says so, which turns
  // frame 7 into part 14.
  const bool fields = GetFieldRendering() || (GetTrackerSequenceData() && GetTrackerSequenceData()->mFieldRendering);
  const float height = float(output.GetHeight());
  const float width = float(output.GetWidth());

  Vector2 previousPoint;
  Vector2 previousKey;
  bool previousTrimmed = false;
  for (int64_t i = first; i < end; ++i) {
    const int64_t part = fields ? 2 * i : i;
    const bool trimmed = IsPartTrimmed(tracker, uint32_t(part));
    Vector2 position = GetSmoothedTrackerPosition(tracker, part);
    // The path ends at the first frame without a position; later frames are not joined across the
    // gap.
    if (IsUnset(position)) break;
    if (offsets) {
      // The X offset goes to y and the Y offset to x, because y holds the horizontal coordinate.
      // The sliders are read by frame i, not by part.
      position.y += GetParamSliderAtFrame(kTrackerUserOffsetX[tracker], long(i));
      position.x += GetParamSliderAtFrame(kTrackerUserOffsetY[tracker], long(i));
    }
    const Vector2 point{position.x * height, position.y * width};
    Pix c;
    if (trimmed) {
      c = trimmedColour;
    } else if (byTime) {
      if (i < current) {
        // With a at 40 and the current frame at 50, frame 45 is halfway from start to now. Since i
        // lies strictly between a and current, the divisor cannot be zero; the branch for later
        // frames relies on b in the same way.
        c = i > a ? InterpolateColor(float(i - a) / float(current - a), start, now, space) : start;
      } else if (i == current) {
        c = now;
      } else {
        c = i < b ? InterpolateColor(float(i - current) / float(b - current), now, finish, space) : finish;
      }
    } else {
      // The test keeps an empty colour range from dividing by zero; such a path has the start
      // colour throughout.
      c = b != a ? InterpolateColor(float(i - a) / float(b - a), start, finish, space) : start;
    }
    Vector2 key;
    GetTrackerPointAtPart(tracker, part, key);
    // A key is recognised by its effect: the tracker point differs from that of the frame before.
    // The first frame drawn has no predecessor and counts as a key unless it is trimmed.
    const bool isKey = !trimmed && (i == first || key.x != previousKey.x || key.y != previousKey.y);
    if (i > first) {
      // A segment takes the colour of its later end, but the trimmed colour if either end is
      // trimmed.
      output.DrawLine(previousPoint.y, previousPoint.x, point.y, point.x, previousTrimmed ? trimmedColour : c);
    }
    // The current frame is skipped because every view with boxes draws it separately below, in its
    // own size and colour.
    if (boxes && i != current) {
      if (!isKey) {
        DrawCenteredQuad(output, frameBox, tracker_view::ToFloat(c), point);
      } else if (keyStyle == 0) {
        DrawCenteredQuad(output, frameBox, tracker_view::ToFloat(keyBox), point);
      } else if (keyStyle == 1) {
        DrawCenteredQuad(output, frameBox, tracker_view::ToFloat(Complement(c)), point);
      } else {
        // The remaining style draws three nested outlines half a pixel apart, which read as one
        // thick box: a size of 4 gives 4, 3.5 and 3.
        for (const float s : {frameBox, frameBox - 0.5f, frameBox - 1.0f}) {
          DrawCenteredQuad(output, s, tracker_view::ToFloat(c), point);
        }
      }
    }
    if (currentBox && i == current) DrawCenteredQuad(output, currentBoxSize, tracker_view::ToFloat(currentBoxColour), point);
    // These three must be updated last, since the key test and the line above still need the
    // values of the previous frame.
    previousPoint = point;
    previousKey = key;
    previousTrimmed = trimmed;
  }
}

void AEMotionTrackerFilter::DrawCenteredQuad(const PixWorld& output, float halfSize, const PixFloat& colour,
                                             Vector2 centre) {
  // With box scaling on, the size follows the horizontal downsampling: a factor of 0.5 turns 4
  // into 2.
  if (GetBoolParam(kScaleBoxesID)) halfSize *= GetDownsampleX();
  tracker_view::DrawCenteredQuad(output, halfSize, tracker_view::ToBuildPixel(colour), centre);
}

namespace {

// Final Cut Pro gets marks three rows taller, so 12 becomes 15 and 15 becomes 18.
int MarkRows(int rows) { return IsRunningFCP() ? rows + 3 : rows; }

}  // namespace

void AEMotionTrackerFilter::CompositeFrameMark(const PixWorld& output, float frame, const PixFloat& a,
                                               const PixFloat& b, float opacity, int rows, int offset, int width) {
  const long step = GetLocalTimeStep(false);
  if (step == 0) return;
  tracker_view::FrameMark mark{a, b, opacity, rows, offset, width};
  // The mark is placed by frame number against the layer's length in frames, so callers must pass
  // frames and not field parts.
  tracker_view::CompositeFrameMark(output, frame, long(GetInData()->total_time / step), mark);
}

void AEMotionTrackerFilter::CompositeTrackedFrameMarks(const PixWorld& output) {
  MotionTrackerAE* data = GetTrackerSequenceData();
  const long step = GetLocalTimeStep(false);
  if (data == nullptr || step == 0) return;
  const int64_t frames = GetInData()->total_time / step;
  const uint32_t multiplier = GetFieldMultiplier();
  // The components run alpha, red, green, blue: red0 is a green of 0.627, and yellow0 is full red
  // with 0.251 of blue.
  const PixFloat red0{{1, 0, 0.627f, 0}}, red1{{1, 0, 0.627f, 0.498f}};
  const PixFloat yellow0{{1, 1, 0, 0.251f}}, yellow1{{1, 1, 0, 0.753f}};
  for (int t = 0; t < GetNumMotionTrackers(); ++t) {
    if (!IsTrackerActive(t)) continue;
    for (int64_t f = 0; f < frames; ++f) {
      Vector2 user;
      // HasTrackerDataAtPart also hands back the tracker point stored with the track, which is
      // compared with the present one below.
      if (!data->HasTrackerDataAtPart(t, f * multiplier, &user)) continue;
      CompositeFrameMark(output, float(f), red0, red1, 50, MarkRows(12), 0, 0);
      Vector2 key;
      GetTrackerPointAtPart(t, f * multiplier, key);
      // A point moved since tracking gets a second mark over the first. The tolerance equals the
      // one in GetFirstDirtyFrame, so the colour agrees with what look-ahead treats as dirty.
      if (std::fabs(key.x - user.x) > 0.0001f || std::fabs(key.y - user.y) > 0.0001f) {
        CompositeFrameMark(output, float(f), yellow0, yellow1, 50, MarkRows(12), 0, 0);
      }
    }
  }
}

void AEMotionTrackerFilter::CompositeKeyFrameMarks(const PixWorld& output) {
  const long step = GetLocalTimeStep(false);
  if (step == 0) return;
  const int64_t frames = GetInData()->total_time / step;
  const uint32_t multiplier = GetFieldMultiplier();
  const PixFloat a{{1, 0, 0, 0.627f}}, b{{1, 0.498f, 0, 0.627f}};
  for (int t = 0; t < GetNumMotionTrackers(); ++t) {
    if (!IsTrackerActive(t)) continue;
    Vector2 previous;
    for (int64_t f = 0; f < frames; ++f) {
      Vector2 key;
      GetTrackerPointAtPart(t, f * multiplier, key);
      // Frame 0 is marked in any case. After that a mark means that the point changed, so a point
      // moving steadily between two keys is marked on every frame of the move.
      if (f == 0 || key.x != previous.x || key.y != previous.y) {
        CompositeFrameMark(output, float(f), a, b, 75, MarkRows(12), 0, 0);
      }
      previous = key;
    }
  }
}

void AEMotionTrackerFilter::CompositeTrimMarks(const PixWorld& output) {
  const long step = GetLocalTimeStep(false);
  if (step == 0) return;
  for (int t = 0; t < GetNumMotionTrackers(); ++t) {
    if (!IsTrackerActive(t)) continue;
    const int32_t start = GetFirstTrackingFrame(t);
    const int32_t last = GetLastTrackingFrame(t);
    // The length is rounded before 1 is taken off: 299 units at a step of 10 give 30 frames, so
    // the last one is 29.
    const int64_t lastFrame = int64_t(double(GetInData()->total_time) / double(step) + 0.5) - 1;
    // A mark appears only where the trim really cuts something off; a trim at either end of the
    // layer stays unmarked.
    if (start > 0) CompositeFrameMark(output, float(start), PixFloat::Black, PixFloat::VeryDark, 75, MarkRows(15), 0, 3);
    if (last < lastFrame) CompositeFrameMark(output, float(last), PixFloat::Black, PixFloat::VeryDark, 75, MarkRows(15), 0, 3);
    return;  // the first active tracker's trims only
  }
}

// Despite its name, part must be a frame number here, as RenderMotionTracker has already halved it
// for fields.
void AEMotionTrackerFilter::CompositeRelativeCTILocation(const PixWorld& output, int64_t part) {
  CompositeFrameMark(output, float(part), PixFloat{{1, 0.627f, 0, 0}}, PixFloat::Red, 100, MarkRows(15), 0, 3);
}

// Later items cover earlier ones: the current-time mark lies over the tracked, key-frame and trim
// marks, and the motion path is drawn on top of everything.
void AEMotionTrackerFilter::CompositeUserInfo(const PixWorld& output, int64_t part) {
  if (GetBoolParam(kViewPreprocessedID)) return;
  CompositeTrackedFrameMarks(output);
  CompositeKeyFrameMarks(output);
  CompositeTrimMarks(output);
  CompositeRelativeCTILocation(output, part);
  CompositeMotionPath(output);
}
