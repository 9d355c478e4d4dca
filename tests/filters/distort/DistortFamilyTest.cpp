// The distort family's identities against the published answers of all nineteen members,
// and what the three built filters answer through their objects: the constants, the
// identifiers they declare to the host, the chooser's centre control and the description map
// that a second construction leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/common/DistortFamily.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

namespace {

using distortfamily::FindIdentity;
using distortfamily::Identity;
using pixelchooser::PCVariant;

// Linking the tables links the filter classes.
[[maybe_unused]] const size_t kLinked =
    KRVTwirlFilterNS::sParamArray().size() + LensFilterNS::sParamArray().size() + KRVBulgeFilterNS::sParamArray().size();

// No other row uses -1 as its flags, so the value can select the audio rule: such a row expects
// audioOutFlags to be true and outFlags to be 0x100004, while other rows compare their flags
// literally.
constexpr int32_t kAudio = -1;  // out flags: 0x100004 through the host's audio rule
constexpr char kNone = 'N';     // no pixel chooser

// One member's expected answers, written as literals so that a change in the identity table shows
// up as a mismatch instead of moving both sides of the comparison.
struct Published {
  int32_t id;
  const char* name;
  int nameString, params;
  int32_t outFlags;
  int fieldRender;
  bool transparent;
  uint32_t centre;
  bool chooserSupervised;
  std::vector<uint32_t> supervised;
  uint32_t options;
  char variant;  // 'A', 'C' or kNone
  bool reactorRows;
  int rtLayers;
  std::vector<int32_t> ez;       // without the terminator
  // Entry i belongs to host index i + 1. A 0 marks a control without a historical identifier:
  // Twirl's second entry is 0, and kBuilt expects that control to be stored as 0x84002E.
  std::vector<int32_t> history;  // host indices 1..N
};

// Rows ascend by id, and each id occurs once, which the count check in the test relies on. The
// rows with a centre are the same ones that have variant 'C' and options 1344, so a new row with a
// centre should be checked against all three columns.
const Published kPublished[] = {
    {203, "KRV Bend It", 193, 113, kAudio, 0, true, 0, false, {}, 64, kNone, true, 2,
     {0x890001, 0x890003, 0x890005, 0x890006, 0x890007}, {0x840013, 0, 1, 2, 3, 4, 5}},
    {204, "KRV Bender", 194, 143, kAudio, 0, false, 0, false, {}, 64, 'A', true, 1,
     {0x890001, 0x890003, 0x890006, 0x890005, 0x890007}, {0x840013, 0, 1, 2, 3, 4, 5}},
    {225, "KRV Bulge", 216, 143, kAudio, 0, false, 0x8E0059, false, {0x8E005B}, 1344, 'C', true, 1,
     {0x8E0059, 0x8E005B, 0x8E005C, 0x8E005D, 0x8E005E}, {0x840013, 0, 1, 2, 3, 4, 5}},
    {226, "KRV EZ Lazy Waves", 217, 75, 0x4, 0, false, 0, false, {}, 64, 'A', false, 1,
     {0x8E0030, 0x8E0031, 0x8E0044, 0x8E0042, 0x7A0008}, {0x840013, 0, 1, 2, 0, 3}},
    {227, "KRV EZ Ripples", 218, 75, 0x4, 0, false, 0, false, {}, 64, 'A', false, 1,
     {0x8E0030, 0x8E0031, 0x8E0044, 0x8E0042, 0x7A0008}, {0x840013, 0, 1, 2, 0, 3}},
    {228, "KRV Flo Motion", 219, 147, kAudio, 1, true, 0, true, {}, 0, 'A', true, 1,
     {0x8E0001, 0x8E0002, 0x8E0004, 0x8E0005, 0x8E0007, 0x8E0008, 0x8E0009, 0x8E000A, 0x7A0008},
     {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {229, "KRV Griddler", 220, 78, 0, 0, false, 0, true, {0x8E000B}, 0, 'A', false, 1,
     {1, 2, 0x8E000B, 3, 4, 5, 0x7A0008, 0x8E0068}, {}},
    {230, "KRV Lens", 221, 142, kAudio, 1, false, 0x8E000F, false, {}, 1344, 'C', true, 1,
     {0x8E000F, 0x8E0011, 0x8E0012, 0x7A0008}, {0x840013, 0, 1, 2, 3}},
    {231, "KRV Power Pin", 222, 78, 0x200, 0, true, 0, false, {0x8E0056, 0x8E0057}, 64, 'A', false, 2,
     {0x8E004D, 0x8E004F, 0x8E0051, 0x8E0053, 0x8E0055, 0x8E0056, 0x7A0008}, {0x840013, 0, 2, 3, 4, 5, 6, 7}},
    {232, "KRV Ripple Pulse", 223, 76, 0x6, 0, false, 0x8E0046, false, {}, 1344, 'C', false, 1,
     {0x8E0046, 0x8E0048, 0x8E0049, 0x8E004A, 0x8E004B, 0x8E004C, 0x7A0008}, {0x840013, 1, 2, 3, 4, 5}},
    {233, "KRV Slant", 224, 74, 0, 0, false, 0, false, {}, 64, 'A', false, 1,
     {0x8E0029, 0x8E002A, 0x8E002C, 0x7A0008}, {0x840013, 0, 1, 2, 3}},
    {234, "KRV Slant Matte", 225, 75, 0, 0, false, 0, false, {}, 64, 'A', false, 1,
     {0x8E0029, 0x8E002A, 0x8E002C, 0x8E002D, 0x7A0008}, {0x840013, 0, 1, 2, 3, 4}},
    {235, "KRV Smear", 226, 75, 0, 0, false, 0, false, {}, 64, 'A', false, 1,
     {0x8E0013, 0x8E0015, 0x8E0017, 0x8E0018, 0x7A0008}, {0x840013, 0, 1, 2, 3, 4}},
    {236, "KRV Spherize", 227, 77, 0, 0, false, 0x8E0022, false, {0x8E0024}, 1344, 'C', false, 1,
     {0x8E0022, 0x8E0024, 0x8E0025, 0x8E0026, 0x8E0027, 0x8E0028, 0x7A0008}, {0x840013, 0, 1, 2, 3, 4, 5, 6}},
    {237, "KRV Split", 228, 142, kAudio, 1, false, 0, false, {}, 64, 'A', true, 2,
     {0x8E0063, 0x8E0065, 0x8E0067, 0x7A0008}, {0x840013, 0, 1, 2, 3}},
    {238, "KRV Split 2", 229, 76, 0, 0, false, 0, false, {}, 64, 'A', false, 2,
     {0x8E0063, 0x8E0065, 0x8E0067, 0x8E0069, 0x8E006B, 0x7A0008}, {0x840013, 0, 1, 2, 3, 4}},
    {239, "KRV Tiler", 230, 147, kAudio, 0, false, 0x8E001B, true, {0x8E000B}, 1344, 'C', true, 1,
     {0x8E0019, 0x8E001E, 0x8E000B, 0x8E001B, 0x8E001F, 0x8E001D, 0x8E0021, 0x840023, 0x7A0008},
     {0x840013, 0, 1, 0, 0, 2, 0, 0, 0, 3}},
    {240, "KRV Twirl", 231, 74, 0, 0, false, 0x8E0061, false, {}, 1344, 'C', false, 1,
     {0x8E005F, 0x8E0060, 0x8E0061, 0x7A0008}, {0x840013, 0, 1, 2, 3}},
    {241, "KRV Water Waves", 232, 94, 0x4, 0, false, 0, true, {0x8E003A}, 64, 'A', false, 1,
     {0x8E002E, 0x8E002F, 0x8E0030, 0x8E0031, 0x8E0032, 0x8E0033, 0x8E0034, 0x8E0044, 0x8E0035, 0x8E0037,
      0x8E0038, 0x8E003A, 0x8E0039, 0x8E003B, 0x8E0041, 0x8E0045, 0x8E0042, 0x7A0008},
     {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 8, 9, 0, 10, 0, 11, 12, 13, 14, 15, 16, 17, 0, 18}},
};

// The chooser field is looked at only when the member has a chooser. A variant other than A or C
// gives '?', which no row contains, so it fails the comparison instead of passing as a known one.
char VariantOf(const Identity& identity) {
  if (!identity.hasChooser) return kNone;
  return identity.chooser == PCVariant::A ? 'A' : identity.chooser == PCVariant::C ? 'C' : '?';
}

TEST(DistortFamily, EveryMemberAnswersAsPublished) {
  // Together with the lookup of each distinct id below, equal counts prove that the family has no
  // member beyond the published ones.
  ASSERT_EQ(distortfamily::Identities().size(), std::size(kPublished));
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    const Identity* identity = FindIdentity(p.id);
    ASSERT_NE(identity, nullptr);
    EXPECT_STREQ(identity->displayName, p.name);
    EXPECT_EQ(identity->nameString, p.nameString);
    EXPECT_EQ(identity->paramCount, p.params);
    EXPECT_EQ(identity->audioOutFlags, p.outFlags == kAudio);
    EXPECT_EQ(identity->outFlags, p.outFlags == kAudio ? 0x100004 : p.outFlags);
    EXPECT_EQ(identity->fieldRenderDefault, p.fieldRender);
    // The popup content follows from the default: a member whose field render default is 1, such
    // as Lens, answers 2, and one with 0, such as Twirl, answers 3.
    EXPECT_EQ(identity->fieldRenderPopupContent, p.fieldRender == 1 ? 2 : 3);
    EXPECT_EQ(identity->transparentDest, p.transparent);
    EXPECT_EQ(identity->centerControlID, p.centre);
    EXPECT_EQ(identity->supervisesChooser, p.chooserSupervised);
    EXPECT_EQ(std::vector<uint32_t>(identity->supervisedControls.begin(), identity->supervisedControls.end()),
              p.supervised);
    EXPECT_EQ(identity->chooserOptions, p.options);
    EXPECT_EQ(VariantOf(*identity), p.variant);
    EXPECT_EQ(identity->reactorRows, p.reactorRows);
    EXPECT_EQ(identity->rtLayers, p.rtLayers);

    std::vector<int32_t> ez(identity->ezModeControls.begin(), identity->ezModeControls.end());
    // back() and pop_back() need at least one element, so an empty list has to end the test here.
    ASSERT_FALSE(ez.empty());
    EXPECT_EQ(ez.back(), -1);
    // The published lists leave out the closing -1, so it is taken off the copy before comparing.
    ez.pop_back();
    EXPECT_EQ(ez, p.ez);
    // None of the members names a control to check out: the list holds just its terminator.
    ASSERT_EQ(identity->checkOutControls.size(), 1u);
    EXPECT_EQ(identity->checkOutControls[0], -1);
    // By control number: entry 0, the input layer, is not part of the published map.
    const std::vector<int32_t> history(identity->historicalIDs.begin(), identity->historicalIDs.end());
    // Griddler is the one row without history. Its map must be completely empty, without even the
    // entry for the input layer.
    if (p.history.empty()) {
      EXPECT_TRUE(history.empty());
    } else {
      // The extra entry is the input layer's. Twirl publishes five values, so its map has six,
      // with 0x840013 at index 1 and 3 at index 5. The size must hold before index 0 and begin() +
      // 1 are used.
      ASSERT_EQ(history.size(), p.history.size() + 1);
      EXPECT_EQ(history[0], 0);
      EXPECT_EQ(std::vector<int32_t>(history.begin() + 1, history.end()), p.history);
    }
  }
}

// Each exception is compared for every member, so the test fails both when the odd member loses
// its answer and when another member gains it.
TEST(DistortFamily, TheOddAnswersBelongToTheirMembers) {
  for (const Identity& identity : distortfamily::Identities()) {
    SCOPED_TRACE(identity.displayName);
    const bool slantMatte = identity.id == 234, griddler = identity.id == 229, powerPin = identity.id == 231;
    EXPECT_STREQ(identity.presetTitle, slantMatte ? "KRV SlantMatte" : identity.displayName);
    // The other members declare the header as 1 and reach 0x840013 through the first entry of
    // their history. Griddler has no history, so its header carries 0x840013 directly.
    EXPECT_EQ(identity.presetHeaderID, griddler ? 0x840013u : 1u);
    EXPECT_EQ(identity.smallNumbers, griddler);
    EXPECT_EQ(identity.dropShadow, !slantMatte);
    EXPECT_EQ(identity.preGeometrics, !powerPin);
    // The eight with the reactor's mix-in: the seven with its rows and Ripple Pulse.
    EXPECT_EQ(identity.audioReactor, identity.reactorRows || identity.id == 232);
  }
  // One past the highest id, while 216 below falls in the gap between 204 and 225. Both must give
  // null, not a neighbouring entry.
  EXPECT_EQ(FindIdentity(242), nullptr);
  EXPECT_EQ(FindIdentity(216), nullptr);  // a blur
}

class DistortFilterObjects : public filtertest::FilterHostTest {
 protected:
  // The caller owns the object. It is separate from the one the hosted filter works with, so a
  // test can question or destroy it on its own.
  static std::unique_ptr<FilterShell> Build(int32_t id) {
    return std::unique_ptr<FilterShell>(AERegistry::BuildFilter(id, false));
  }
};

struct Built {
  int32_t id;
  const char* name;
  int params;
  // The two audio filters differ by host: After Effects gets 0x100004 and Premiere only 0x4. Twirl
  // answers 0 on both.
  int32_t aeFlags, premiereFlags;
  int fieldRender, fieldPopup;
  // A control number, not an identifier. Twirl lists its centre as the third of its own controls,
  // giving 5, while Lens and Bulge list theirs first, giving 3.
  int centreControl;
  // Stored identifier by control number, from control 1, through the historical range.
  std::vector<int32_t> stored;
};

// The stored lists run past the historical range on purpose. Twirl's history ends at control 5, so
// controls 6 and 7 must answer with identifiers outside it, 0x7A0008 and 0x400828; Bulge's ends at
// control 7, so only its last entry lies beyond.
const Built kBuilt[] = {
    {240, "KRV Twirl", 74, 0, 0, 0, 3, 5, {0x840013, 0x84002E, 1, 2, 3, 0x7A0008, 0x400828}},
    {230, "KRV Lens", 142, 0x100004, 0x4, 1, 2, 3, {0x840013, 0x84002E, 1, 2, 3, 0x7A0008, 0x400828}},
    {225, "KRV Bulge", 143, 0x100004, 0x4, 0, 3, 3, {0x840013, 0x84002E, 1, 2, 3, 4, 5, 0x400828}},
};

TEST_F(DistortFilterObjects, ConstantsStoredIdentifiersAndTheChooserCentre) {
  for (const Built& b : kBuilt) {
    SCOPED_TRACE(b.name);
    filtertest::HostedFilter hosted(uint32_t(b.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    std::unique_ptr<FilterShell> f = Build(b.id);
    ASSERT_NE(f, nullptr);
    // A borrowed view of the object that f owns, valid only until f is reset below.
    auto* pc = dynamic_cast<AEPixelChooserFilter*>(f.get());
    ASSERT_NE(pc, nullptr);
    // The chooser base numbers the table's identifiers as the filter is built.
    EXPECT_EQ(pc->GetPCSpecialControlNumber(), b.centreControl);
    EXPECT_STREQ(f->GetFilterName(), b.name);
    EXPECT_STREQ(f->GetPresetMatchName(), b.name);
    EXPECT_STREQ(f->GetFilterCategory(), "KRV Distort");
    EXPECT_EQ(f->GetThumbnailId(), 9000);
    EXPECT_EQ(f->GetOutFlags2(), 0x1000);
    EXPECT_EQ(f->GetNumberOfParams(), b.params);
    EXPECT_EQ(f->GetFieldRenderDefaultValue(), b.fieldRender);
    EXPECT_EQ(f->GetFieldRenderPopupContent(), b.fieldPopup);
    EXPECT_FALSE(f->NeedsTransparentDestImage());
    EXPECT_FALSE(f->HasSplitScreenAuto());
    EXPECT_EQ(f->HasAudioReactor(), b.id != 240);
    EXPECT_EQ(f->GetCheckOutControls()[0], -1);
    char about[256];
    // Filling the buffer with 'x' means that the text and its terminating zero must both come from
    // About, not from memory that happened to be zero.
    std::memset(about, 'x', sizeof about);
    EXPECT_EQ(f->About(about), 0);
    const std::string text(about);
    ASSERT_LT(text.size(), sizeof about);
    // Two carriage returns, neither of them at the end, make exactly three lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2) << text;
    EXPECT_NE(text.back(), '\r');

    EXPECT_EQ(pc->GetPixelChooserOptions(), 1344u);
    // Index 0 of the list is control 1, since the input layer has no entry: for Twirl, stored[4]
    // is 3 and belongs to control 5, its centre.
    for (size_t i = 0; i < b.stored.size(); ++i) {
      EXPECT_EQ(f->MapControlIDForHostStorage(short(i + 1)), b.stored[i]) << "control " << i + 1;
    }
    // The count includes the input layer, so valid numbers run from 0 to params - 1 and this one
    // is the first past the end: 74 for Twirl. It and -1 must give 0 instead of reading outside
    // the table.
    EXPECT_EQ(f->MapControlID(short(b.params)), 0);
    EXPECT_EQ(f->MapControlIDForHostStorage(short(b.params)), 0);
    EXPECT_EQ(f->MapControlID(-1), 0);
    // The directly built filter goes before the checks turn to the host's own object; pc dangles
    // from here on.
    f.reset();

    // The centre is asked again on the object that serves a host call, and the out flags are asked
    // only there because the answer depends on the host.
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(shell).GetPCSpecialControlNumber(), b.centreControl);
      EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(b.aeFlags));
    });
    hosted.Finish();

    // A second host for the same filter, started after the first has finished, shows that the
    // flags follow the application.
    filtertest::HostedFilter premiere(uint32_t(b.id), testhost::HostProfile::Premiere(7, 0));
    ASSERT_EQ(premiere.dispatcher.Setup(), 0);
    filtertest::InCall(premiere, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(b.premiereFlags)); });
    premiere.Finish();
  }
}

// The host's dynamic-flags query goes to the callbacks alone: no filter object is built.
TEST_F(DistortFilterObjects, TheAudioFiltersAnswerTheDynamicQueryWithoutAFilter) {
  // The expected answer turns on the host version: at 13.2 the query clears the flag, at 6.0 it
  // sets it.
  const struct {
    int16_t major, minor;
    bool nonParamVary;
  } hosts[] = {{13, 2, false}, {6, 0, true}};
  for (const auto& h : hosts) {
    for (int32_t id : {225, 230, 240}) {
      SCOPED_TRACE(testing::Message() << id << " on After Effects " << h.major);
      filtertest::HostedFilter hosted(uint32_t(id), testhost::HostProfile::AfterEffects(h.major, h.minor));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(id));
      // Twirl has no audio flags, and the registry gives no callbacks for it. The host is finished
      // here because continue skips the call at the end of the loop.
      if (id == 240) {
        EXPECT_EQ(callbacks, nullptr);
        hosted.Finish();
        continue;
      }
      ASSERT_NE(callbacks, nullptr);
      ASSERT_NE(callbacks->dynamicQuery, nullptr);
      // One start has the flag clear and the other has it set beside an unrelated bit, so setting,
      // clearing and leaving alone are all seen.
      for (PF_OutFlags before : {PF_OutFlags(0), PF_OutFlags(PF_OutFlag_NON_PARAM_VARY | 0x100000)}) {
        PF_InData in{};
        PF_OutData out{};
        out.out_flags = before;
        EXPECT_EQ(callbacks->dynamicQuery(&in, &out), 0);
        // Only the one flag may change. From the second start, 13.2 must leave exactly 0x100000,
        // while 6.0 must return the value as it was.
        EXPECT_EQ(out.out_flags, h.nonParamVary ? before | PF_OutFlag_NON_PARAM_VARY : before & ~PF_OutFlags(PF_OutFlag_NON_PARAM_VARY));
      }
      // The same query sent through the dispatcher, to show that the host's route to the callback
      // also succeeds.
      EXPECT_EQ(hosted.dispatcher.QueryDynamicFlags(), 0);
      hosted.Finish();
    }
  }
}

TEST_F(DistortFilterObjects, ASecondConstructionAddsNoDescriptor) {
  for (const Built& b : kBuilt) {
    SCOPED_TRACE(b.name);
    filtertest::HostedFilter hosted(uint32_t(b.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // A reference to the live map, so the later reads would see anything the second construction
    // changed.
    const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(b.id));
    const std::vector<uint32_t> ids = map.Identifiers();
    // The descriptors are copied by value; pointers into the map would compare the later state
    // with itself.
    std::vector<ParamDescriptor> before;
    for (uint32_t id : ids) before.push_back(*map.Find(id));
    // The filter is built and destroyed at once: only what its constructor and destructor do to
    // the map matters here.
    Build(b.id).reset();
    // The identifiers must match in number and order before the loop pairs ids[i] with before[i].
    // The loop then catches a descriptor that was rewritten under an unchanged identifier.
    ASSERT_EQ(map.Identifiers(), ids);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(*map.Find(ids[i]), before[i]) << ids[i];
    hosted.Finish();
  }
}

}  // namespace
