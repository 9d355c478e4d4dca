// The filter table as data, registration of filter classes, and the dynamic-flags query.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "params/ParamDescriptionSlots.h"
#include "shell/ShellFixture.h"
#include "shell/common/FilterTable.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"

using namespace shelltest;

namespace {

TEST(FilterTable, HoldsThe137IdentifiersWithTheirCategoriesTwinsAndFlags) {
  const auto table = GetFilterTable();
  ASSERT_EQ(table.size(), 137u);
  std::map<std::string, int> categories;
  std::set<int32_t> ids, withoutStandard, dynamic;
  std::map<int32_t, int32_t> twins;
  for (const FilterTableEntry& e : table) {
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    EXPECT_GE(e.id, 178);
    EXPECT_LE(e.id, 462);
    EXPECT_EQ(std::string(e.displayName).rfind("KRV ", 0), 0u) << e.id;
    ++categories[e.category];
    if (!e.withStandardTable) withoutStandard.insert(e.id);
    if (e.dynamicQuery) dynamic.insert(e.id);
    if (e.obsoleteTwinOf != 0) twins[e.id] = e.obsoleteTwinOf;
  }
  EXPECT_EQ(categories, (std::map<std::string, int>{{"KRV Transition Effect", 26},
                                                    {"KRV Distort", 20},
                                                    {"KRV Stylize", 17},
                                                    {"KRV Particle", 14},
                                                    {"KRV Color Correction", 14},
                                                    {"KRV Blur & Sharpen", 11},
                                                    {"KRV Edges", 10},
                                                    {"KRV Image", 8},
                                                    {"KRV Light", 7},
                                                    {"KRV Perspective", 6},
                                                    {"KRV Time", 4}}));
  EXPECT_EQ(withoutStandard, (std::set<int32_t>{182, 183, 184, 192, 193, 199, 208, 209, 210, 211, 212, 213, 214, 215,
                                                229, 300, 303, 304, 306, 307, 310}));
  EXPECT_EQ(dynamic, (std::set<int32_t>{179, 189, 203, 204, 212, 216, 219, 221, 223, 225, 228, 230, 237, 239, 258,
                                        274, 279}));
  EXPECT_EQ(twins, (std::map<int32_t, int32_t>{{299, 197}, {300, 205}, {301, 198}, {302, 200}, {303, 185},
                                               {304, 191}, {305, 186}, {306, 188}, {307, 189}}));
  // A twin carries the display name and category of the filter it duplicates.
  for (const auto& [twin, current] : twins) {
    EXPECT_STREQ(FindFilterTableEntry(twin)->displayName, FindFilterTableEntry(current)->displayName);
    EXPECT_STREQ(FindFilterTableEntry(twin)->category, FindFilterTableEntry(current)->category);
  }
  for (int32_t gap : {177, 190, 194, 242, 400, 453, 463}) EXPECT_EQ(FindFilterTableEntry(gap), nullptr) << gap;
  EXPECT_STREQ(FindFilterTableEntry(216)->displayName, "KRV Blur");
  EXPECT_STREQ(FindFilterTableEntry(371)->category, "KRV Distort");
}

// A declared filter class is registered by the first multi-filter call; others are not.
struct DeclaredFilter : ScriptedFilter {};
TAEFilterRegistrar<DeclaredFilter> sDeclared219(219, &CreateTestCallbacks);
TAEFilterRegistrar<DeclaredFilter> sDeclaredOutsideTable(190);
TAEFilterRegistrar<DeclaredFilter> sDeclaredAudioFilter(203);  // marked in the table, no own factory
TAEFilterRegistrar<DeclaredFilter> sDeclaredPlainFilter(218);

TEST(FilterRegistration, InitRegistersDeclaredFilterClassesOfTheTableOnce) {
  EXPECT_FALSE(AERegistry::IsRegistered(219));
  AEFilterManager* manager = sAEFilterMgr();
  manager->Init();
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_TRUE(AEFilterManager::VerifyFilterID(219));
  EXPECT_FALSE(AEFilterManager::VerifyFilterID(190));
  const size_t count = AERegistry::Count();
  manager->Init();
  EXPECT_EQ(AERegistry::Count(), count);
  // Own callbacks are kept; a filter the table marks gets the shared audio answer; others none.
  std::unique_ptr<FilterCallbacks> own(InstantiateFilterCallbacks(219));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->dynamicQuery, &DoDynamicQuery);
  std::unique_ptr<FilterCallbacks> shared(InstantiateFilterCallbacks(203));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->dynamicQuery, &DoDynamicQuery);
  EXPECT_EQ(InstantiateFilterCallbacks(218), nullptr);
  std::unique_ptr<FilterShell> filter(InstantiateFilter(219, false));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->GetParamDescriptorID(), 219);
  EXPECT_EQ(InstantiateFilter(0, false), nullptr);
  EXPECT_EQ(InstantiateFilter(-1, false), nullptr);
}

using DescriptionMaps = ShellFixture;

TEST_F(DescriptionMaps, BuildingAFilterSelectsItsMapRebuiltOnlyAtGlobalSetup) {
  InitDesciptionArray(kFilterIdLimit);
  for (int32_t id : {216, 182}) RegisterScripted(id);
  std::unique_ptr<FilterShell> first(InstantiateFilter(216, false));
  const ParamDescriptionRef map = GetCurrentParamDescription();
  EXPECT_EQ(GetCurrentParamMapSlot(), 216);
  std::unique_ptr<FilterShell> second(InstantiateFilter(216, false));
  EXPECT_EQ(GetCurrentParamDescription(), map);
  std::unique_ptr<FilterShell> rebuilt(InstantiateFilter(216, true));
  EXPECT_NE(GetCurrentParamDescription(), map);
  // Standard descriptions in the maps of all but the identifiers whose own ones collide.
  EXPECT_TRUE(GetCurrentParamDescription()->exists(0x3E50001));
  std::unique_ptr<FilterShell> colliding(InstantiateFilter(182, false));
  EXPECT_EQ(GetCurrentParamMapSlot(), 182);
  EXPECT_FALSE(GetCurrentParamDescription()->exists(0x3E50001));
  PurgeDesciptionArray();
}

using DynamicQuery = ShellFixture;

TEST_F(DynamicQuery, IsAnsweredByTheCallbacksTableWithoutBuildingAFilter) {
  RegisterScripted(kTestId, true);
  int built = 0;
  ScriptedFilter::Action() = [&](ScriptedFilter&) { ++built; };
  const int before = LiveFilters().load();
  TestCall call;
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_QUERY_DYNAMIC_FLAGS, &call.in, &call.out, nullptr, nullptr, nullptr),
            321);
  EXPECT_NE(call.out.out_flags & 0x40000000, 0);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(LiveFilters().load(), before);
  EXPECT_EQ(FilterIDStackDepth(), 1u);
}

TEST_F(DynamicQuery, AFilterWithoutCallbacksAnswersZero) {
  TestCall call;
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_QUERY_DYNAMIC_FLAGS, &call.in, &call.out, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(call.out.out_flags, 0);
}

TEST_F(DynamicQuery, TheSharedAudioQueryClearsOrSetsNonParamVaryByHost) {
  AERegistry::RegisterFilter(kTestId, &CreateScriptedFilter, &MakeAudioFilterCallbacks);
  TestCall ae7(PF_APPL_ID_AFTER_EFFECTS, 12, 12);
  ae7.out.out_flags = PF_OutFlag_NON_PARAM_VARY | PF_OutFlag_I_USE_AUDIO;
  ASSERT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_ABOUT, &ae7.in, &ae7.out, ae7.params, nullptr, nullptr), 0);
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_QUERY_DYNAMIC_FLAGS, &ae7.in, &ae7.out, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ae7.out.out_flags, PF_OutFlag_I_USE_AUDIO);

  ResetHostIdentification();
  TestCall ae6(PF_APPL_ID_AFTER_EFFECTS, 12, 11);
  ASSERT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_ABOUT, &ae6.in, &ae6.out, ae6.params, nullptr, nullptr), 0);
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_QUERY_DYNAMIC_FLAGS, &ae6.in, &ae6.out, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ae6.out.out_flags & PF_OutFlag_NON_PARAM_VARY, PF_OutFlag_NON_PARAM_VARY);
  EXPECT_EQ(DoDynamicQuery(nullptr, &ae6.out), 0);
}

}  // namespace
