/*
 * Builds the constant rows that describe the lit-particle filters and the weather filters. Member
 * sets the shared defaults, WeatherMember changes them for the weather group, and the builders
 * then override single fields per filter. The rows hold spans over static arrays and lists, and
 * are themselves built once on first use, so pointers and spans taken from them stay valid while
 * the program runs. FindIdentity searches both tables, and FamilyIdentityOf turns a row into the
 * record the common frame expects.
 */
#include "filters/particle/common/ParticleFamily.h"

#include <initializer_list>
#include <vector>

#include "filters/common/FamilyRows.h"
#include "ui/OverlayColors.h"

namespace particlefamily {

namespace {

using Kind = Widget::Kind;

// Joined by OR to a twin's ordinary flags: 0x200000 with 0x6 gives 0x200006.
constexpr int32_t kObsoleteFlag = 0x200000;
constexpr int32_t kNoMore = -1;

// Identifier runs [first, last] and single identifiers, joined in order and closed by -1.
struct Run {
  int32_t first, last;
};
// Expands each run with both ends included, in the order given, then adds the closing -1. The runs
// {1, 3} and One(9) give 1, 2, 3, 9, -1; no runs at all give a list holding -1 alone.
template <class Runs>
std::vector<int32_t> List(const Runs& runs) {
  std::vector<int32_t> ids;
  for (const Run& r : runs)
    for (int32_t id = r.first; id <= r.last; ++id) ids.push_back(id);
  ids.push_back(kNoMore);
  return ids;
}
constexpr Run One(int32_t id) { return {id, id}; }

// The light group's run every EZ-mode list names.
constexpr Run kLightRuns[] = {{0x840002, 0x840006}, {0x840008, 0x840012}};

// Places the light runs between the filter's own controls and the trailing ones. They add 16
// identifiers, five from the first run and eleven from the second, and leave out 0x840007, which
// follows the light position.
std::vector<int32_t> WithLight(std::initializer_list<Run> before, std::initializer_list<Run> after) {
  std::vector<Run> runs(before);
  runs.insert(runs.end(), std::begin(kLightRuns), std::end(kLightRuns));
  runs.insert(runs.end(), after);
  return List(runs);
}

// The list is a function-local static because Identity keeps a span over it, not a copy. A list
// returned by value would leave the row pointing at freed memory. The other list functions follow
// the same rule.
const std::vector<int32_t>& EZDizaRivira() {
  static const std::vector<int32_t> s = WithLight(
      {{1, 5}, One(0x880006), {6, 7}, One(0x880009), One(9), {0x88000B, 0x88000D}}, {One(0x74)});
  return s;
}
const std::vector<int32_t>& EZZidizov() {
  static const std::vector<int32_t> s = WithLight({{1, 6}, One(0x830007), One(0x840001)}, {One(0x74)});
  return s;
}
// The order is not numeric: 0x7B0015, 0x7B0014 and 0x7B0016 stand between the runs. Merging the
// runs into one would change the order and also bring in skipped numbers such as 0x7B0005.
const std::vector<int32_t>& EZVoZizevid() {
  static const std::vector<int32_t> s =
      WithLight({{0x7B0001, 0x7B0004}, {0x7B0006, 0x7B0009}, One(0x7B0015), {0x7B000A, 0x7B000E}, One(0x7B0014),
                 {0x7B000F, 0x7B0011}, One(0x7B0016), One(0x840001)},
                {One(0x74)});
  return s;
}
// The gaps at 0x8B0014 and 0x8B001B are the y halves of the deflector position and the reflection
// pin; a point is listed by its first identifier alone.
const std::vector<int32_t>& EZDaridar() {
  static const std::vector<int32_t> s =
      WithLight({{0x8B0001, 0x8B0013}, {0x8B0015, 0x8B001A}, {0x8B001C, 0x8B0022}}, {One(0x8B0023), One(0x74)});
  return s;
}
const std::vector<int32_t>& EZVara() {
  static const std::vector<int32_t> s = WithLight({{0x810001, 0x810023}, One(0x840001)}, {One(0x74)});
  return s;
}
// Holds the closing -1 and nothing else, for a field whose list must end with -1 even when it
// names no control.
const std::vector<int32_t>& EmptyList() {
  static const std::vector<int32_t> s = List(std::vector<Run>{});
  return s;
}

// The obsolete Vo. Zizevid's storage numbers of controls 1 to 19; 0 keeps the identifier.
constexpr int32_t kVoZizevidObsHistory[] = {0, 0x840013, 1, 2, 0, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 0, 13, 14, 15};

// Shared by the current Vo. Zizevid and its obsolete twin, so a change here reaches both.
constexpr uint32_t kVoZizevidSupervised[] = {0x7B000D, kLightTypeID};

constexpr FamilyTrackerTarget kLightPostion[] = {{"Light Postion", kLightPositionID}};
constexpr FamilyTrackerTarget kLightPosition[] = {{"Light Position", kLightPositionID}};
constexpr FamilyTrackerTarget kVoZizevidTargets[] = {{"Light Position", kLightPositionID}, {"Producer", 0x7B0004}};
constexpr FamilyTrackerTarget kDaridarTargets[] = {{"Reflection Pin Position", 0x8B001A},
                                                   {"Light Postion", kLightPositionID}};

// Fills the fields a rotation widget has no use for: no y slider, no scale slider and a zero
// handle angle.
constexpr Widget Rotation(uint32_t id, Pix32 colour, int radiusKind, int32_t centre) {
  return {Kind::kRotation, id, 0, -1, colour, radiusKind, 0.0f, centre, false};
}
// The Premiere switch defaults to shown; Vara's third handle is the one that passes true.
constexpr Widget XY(uint32_t id, Pix32 colour, float angle, int32_t centre, bool hiddenInPremiere = false) {
  return {Kind::kXY, id, 0, -1, colour, 0, angle, centre, hiddenInPremiere};
}

constexpr Widget kDizaRiviraWidgets[] = {
    Rotation(3, kOverlayColorRed, 1, -1), Rotation(5, kOverlayColorBlue, 2, -1),
    XY(1, kOverlayColorGreen, 15.0f, -1), XY(0x880006, kOverlayColorYellow, -15.0f, -1)};
constexpr Widget kZidizovWidgets[] = {XY(1, kOverlayColorRed, 15.0f, -1), XY(2, kOverlayColorBlue, -15.0f, -1)};
// All three widgets centre on the point 0x7B0004, the same one the tracker offers as "Producer",
// so they follow it when it moves.
constexpr Widget kVoZizevidWidgets[] = {
    Rotation(0x7B0006, kOverlayColorRed, 0, 0x7B0004), XY(0x7B0003, kOverlayColorGreen, 15.0f, 0x7B0004),
    {Kind::kTwoRadius, 0x7B0001, 0x7B0002, -1, kOverlayColorBlue, 0, -15.0f, 0x7B0004, false}};
// The handles share the layer centre, so the angles 0, 30 and -30 keep them apart.
constexpr Widget kDaridarWidgets[] = {XY(0x8B0001, kOverlayColorRed, 0.0f, -1),
                                      XY(0x8B0002, kOverlayColorGreen, 30.0f, -1),
                                      XY(0x8B0003, kOverlayColorBlue, -30.0f, -1)};
constexpr Widget kVaraWidgets[] = {XY(0x810001, kOverlayColorRed, 0.0f, -1),
                                   XY(0x810002, kOverlayColorGreen, 30.0f, -1),
                                   XY(0x810003, kOverlayColorBlue, -30.0f, -1, true)};

constexpr SliderFactor kVoZizevidFactors[] = {{0x7B0010, 100.0f}, {0x7B0011, 100.0f}};
// 0x8B000D is the wobble frequency. A slider without an entry in such a table is read with factor
// 1.
constexpr SliderFactor kDaridarFactors[] = {{0x8B000D, 10.0f}};

// Starts from a value-initialized record, so a field not set here is zero, null or an empty span
// until the caller fills it. Callers change the defaults afterwards; a field added to Identity
// needs a default here if zero does not suit every filter.
Identity Member(int32_t id, const char* name, int nameString, int params, int32_t outFlags, int32_t outFlags2) {
  Identity identity{};
  identity.id = id;
  identity.displayName = name;
  identity.nameString = nameString;
  identity.paramCount = params;
  identity.outFlags = outFlags;
  identity.outFlags2 = outFlags2;
  identity.presetHeader = true;
  identity.tracker = Tracker::kByScheme;
  identity.pixelChooserUI = true;
  identity.readsVersion1SequenceData = true;
  identity.convertsSmallNumberParams = false;
  identity.needsTransparentDest = true;
  identity.preGeometrics = false;
  identity.checkOutControls = EmptyList();
  identity.fieldRenderDefault = 0;
  identity.fieldRenderPopupContent = 3;
  identity.rtLayers = 1;
  identity.trackerItem2Beyond = 0;
  return identity;
}

// The weather members: their EZ-mode lists (every own parameter but the overlay checkbox),
// the storage numbers of their controls 1 to 11 and their handles about the layer centre.
const std::vector<int32_t>& EZRain() {
  static const std::vector<int32_t> s = List(std::vector<Run>{
      {0x7B0017, 0x7B0018}, One(0x7B0021), One(0x7B0022), One(0x7B0019), One(0x7B0023), One(0x7B001B),
      One(0x7B001F), One(0x7B001A), One(0x7B001E), One(0x7A0070), One(0x84001B)});
  return s;
}
// Names the same kind of run as the rain list but in its own order, with 0x7B0020, 0x7B001C and
// 0x7B001D where rain has 0x7B0021 to 0x7B0023.
const std::vector<int32_t>& EZSnow() {
  static const std::vector<int32_t> s = List(std::vector<Run>{
      {0x7B0017, 0x7B0018}, One(0x7B0020), {0x7B001C, 0x7B001D}, One(0x7B0019), One(0x7B001F), One(0x7B001A),
      One(0x7B001B), One(0x7B001E), One(0x7A0070), One(0x84001B)});
  return s;
}
// The index is the control number. Control 1 is stored as 0x840013, control 3 as 1, and control 2
// keeps its identifier because its entry is 0. Controls 9 and 11 are stored as 6 and 5, so the
// numbers do not simply rise and must not be sorted.
constexpr int32_t kRainHistory[] = {0, 0x840013, 0, 1, 2, 3, 0, 4, 0, 6, 0, 5};
// These numbers belong to this filter alone: 3 stands for control 6 here but for control 5 in the
// rain table.
constexpr int32_t kSnowHistory[] = {0, 0x840013, 0, 1, 2, 0, 3, 4, 5, 0, 6, 7};
constexpr Widget kRainWidgets[] = {XY(0x7B0017, kOverlayColorRed, 0.0f, -1), XY(0x7B0018, kOverlayColorGreen, 30.0f, -1),
                                   XY(0x7B0021, kOverlayColorBlue, -30.0f, -1)};
constexpr Widget kSnowWidgets[] = {XY(0x7B0017, kOverlayColorRed, 15.0f, -1), XY(0x7B0018, kOverlayColorGreen, -15.0f, -1),
                                   XY(0x7B0019, kOverlayColorBlue, 45.0f, -1),
                                   XY(0x7B001F, kOverlayColorYellow, -45.0f, -1)};

// Diro Viver's: every own parameter but the overlay checkbox and "Apply PixelChooser", its
// storage numbers of controls 1 to 15 and its handles about "Source Position".
const std::vector<int32_t>& EZDiroViver() {
  // Written out by hand instead of through List, so the closing -1 has to be kept when the list is
  // edited.
  static const std::vector<int32_t> s = {0x7B0074, 0x7B0076, 0x7B0079, 0x7B0077, 0x7B0078, 0x84001B, 0x7B0075,
                                         0x7B0018, 0x7B007A, 0x7B007B, 0x7B0019, 0x7B007C, 0x7B007E, -1};
  return s;
}
constexpr int32_t kDiroViverHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 1, 0, 0, 2, 3, 4, 5, 0, 6};
constexpr Widget kDiroViverWidgets[] = {XY(0x7B0018, kOverlayColorRed, 15.0f, 0x7B007C),
                                        XY(0x7B0019, kOverlayColorBlue, -15.0f, 0x7B007C)};

// Takes the lists as spans and stores them as they are, so the arguments must refer to static
// data. Its second flag word is 0x1000, without the 0x4 bit that kLitOutFlags2 carries. The
// default of 82 rows serves rain and snow; Diro Viver passes 84.
Identity WeatherMember(int32_t id, const char* name, int nameString, std::span<const int32_t> ez,
                       std::span<const int32_t> history, std::span<const Widget> widgets, int params = 82) {
  Identity identity = Member(id, name, nameString, params, 0x6, 0x1000);
  identity.readsVersion1SequenceData = false;
  identity.needsTransparentDest = false;
  identity.ezModeControls = ez;
  identity.fieldRenderDefault = 1;
  identity.fieldRenderPopupContent = 2;
  identity.historicalIDs = history;
  identity.widgets = widgets;
  return identity;
}

// Diro Viver draws on a transparent frame and answers two real-time layers.
Identity DiroViverMember() {
  Identity identity = WeatherMember(kDiroViverID, "KRV Diro Viver", 276, EZDiroViver(), kDiroViverHistory,
                                    kDiroViverWidgets, 84);
  // Has to come after WeatherMember, which sets this field to false.
  identity.needsTransparentDest = true;
  identity.rtLayers = 2;
  return identity;
}

// Appends the rows in rising identifier order, 183 to 186, then 205, 300, 303 and 305, as the
// header promises for Identities. Each record is finished before push_back, since the vector
// stores a copy and later changes to the local would be lost.
std::vector<Identity> MakeIdentities() {
  std::vector<Identity> rows;

  // The fourth argument, 125, must equal the number of rows in the filter's parameter table, input
  // layer included; ParticleFilter::BuildTable asserts it.
  Identity diza = Member(kDizaRiviraID, "KRV Diza Rivira", 173, 125, 0x1000, kLitOutFlags2);
  diza.convertsSmallNumberParams = true;
  diza.ezModeControls = EZDizaRivira();
  diza.trackerTargets = kLightPostion;
  diza.widgets = kDizaRiviraWidgets;
  rows.push_back(diza);

  Identity zidizov = Member(kZidizovID, "KRV Zidizov", 174, 101, 0x6, kLitOutFlags2);
  zidizov.convertsSmallNumberParams = true;
  zidizov.needsTransparentDest = false;
  zidizov.ezModeControls = EZZidizov();
  zidizov.trackerTargets = kLightPosition;
  zidizov.widgets = kZidizovWidgets;
  rows.push_back(zidizov);

  Identity vara = Member(kVaraID, "KRV Vara", 175, 142, 0, kLitOutFlags2);
  vara.ezModeControls = EZVara();
  vara.fieldRenderDefault = 1;
  vara.fieldRenderPopupContent = 2;
  vara.preGeometrics = true;
  vara.trackerTargets = kLightPosition;
  vara.widgets = kVaraWidgets;
  rows.push_back(vara);

  Identity zizevid = Member(kVoZizevidID, "KRV Vo. Zizevid", 176, 121, 0x6, kLitOutFlags2);
  zizevid.ezModeControls = EZVoZizevid();
  zizevid.fieldRenderDefault = 1;
  zizevid.fieldRenderPopupContent = 2;
  zizevid.supervisedControls = kVoZizevidSupervised;
  zizevid.trackerTargets = kVoZizevidTargets;
  zizevid.widgets = kVoZizevidWidgets;
  zizevid.sliderFactors = kVoZizevidFactors;
  rows.push_back(zizevid);

  Identity daridar = Member(kDaridarID, "KRV Daridar", 195, 127, 0x6, kLitOutFlags2);
  daridar.ezModeControls = EZDaridar();
  daridar.rtLayers = 2;
  daridar.trackerTargets = kDaridarTargets;
  daridar.widgets = kDaridarWidgets;
  daridar.sliderFactors = kDaridarFactors;
  rows.push_back(daridar);

  // The twins keep their current filter's name, number and preset folder.
  Identity daridarObs = Member(kDaridarObsID, "KRV Daridar", 195, 8, kObsoleteFlag | 0x6, 0);
  daridarObs.presetHeader = false;
  daridarObs.tracker = Tracker::kNever;
  daridarObs.pixelChooserUI = false;
  daridarObs.readsVersion1SequenceData = false;
  daridarObs.ezModeControls = EZDaridar();
  daridarObs.rtLayers = 2;
  // Its table has neither the overlay checkbox nor the sliders: the widgets never show.
  daridarObs.widgets = kDaridarWidgets;
  daridarObs.sliderFactors = kDaridarFactors;
  rows.push_back(daridarObs);

  // Names no widgets and no slider factors, so no handles are registered for it and its sliders
  // are read with factor 1. The tracker rule stays at Member's kByScheme.
  Identity varaObs = Member(kVaraObsID, "KRV Vara", 175, 94, kObsoleteFlag, 0);
  varaObs.presetHeader = false;
  varaObs.ezModeControls = EZVara();
  varaObs.fieldRenderDefault = 1;
  varaObs.fieldRenderPopupContent = 2;
  varaObs.preGeometrics = true;
  varaObs.trackerTargets = kLightPosition;
  rows.push_back(varaObs);

  Identity zizevidObs = Member(kVoZizevidObsID, "KRV Vo. Zizevid", 176, 95, kObsoleteFlag | 0x6, 0);
  zizevidObs.tracker = Tracker::kAlways;
  // An empty span means no EZ-mode list at all, unlike a list that holds just the closing -1.
  zizevidObs.ezModeControls = {};
  zizevidObs.preGeometrics = true;
  zizevidObs.historicalIDs = kVoZizevidObsHistory;
  zizevidObs.supervisedControls = kVoZizevidSupervised;
  // This row has no trackerTargets, so item 2 of the "Apply" popup reaches the light position
  // through this field, which GetMTApplyParam reads.
  zizevidObs.trackerItem2Beyond = kLightPositionID;
  zizevidObs.sliderFactors = kVoZizevidFactors;
  rows.push_back(zizevidObs);
  return rows;
}

// Built on the first call and not changed afterwards, which keeps the addresses handed out by
// FindIdentity stable.
const std::vector<Identity>& Rows() {
  static const std::vector<Identity> sRows = MakeIdentities();
  return sRows;
}

const std::vector<Identity>& WeatherRows() {
  static const std::vector<Identity> sRows = {
      WeatherMember(kRainID, "KRV Rain", 274, EZRain(), kRainHistory, kRainWidgets),
      WeatherMember(kSnowID, "KRV Snow", 275, EZSnow(), kSnowHistory, kSnowWidgets), DiroViverMember()};
  return sRows;
}

}  // namespace

std::span<const Identity> Identities() { return Rows(); }

std::span<const Identity> WeatherIdentities() { return WeatherRows(); }

// Searches the lit rows first and the weather rows when that finds nothing. The identifiers of the
// two tables do not overlap, so the order does not affect the answer.
const Identity* FindIdentity(int32_t id) {
  const Identity* lit = familyrows::Find<Identity>(Rows(), id);
  return lit != nullptr ? lit : familyrows::Find<Identity>(WeatherRows(), id);
}

FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  FamilyIdentity family{};
  family.displayName = identity.displayName;
  family.category = kCategory;
  family.nameString = identity.nameString;
  family.thumbnailId = kThumbnailID;
  // A null title stands for a filter without a preset header. ParticleFilter::BuildTable applies
  // the same condition to its layout, and the two must agree.
  family.presetTitle = identity.presetHeader ? identity.displayName : nullptr;
  family.historicalIDs = identity.historicalIDs;
  family.supervisesChooser = true;
  family.supervisedControls = identity.supervisedControls;
  family.trackerDrivesChooser = true;
  return family;
}

}  // namespace particlefamily
