// The controls' own rules: naming, the start-collapsed rule, menu strings and their cache,
// the translation hook, group names and the lock check boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/CheckboxControl.h"
#include "shell/controls/ControlServices.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/controls/MenuStringList.h"
#include "shell/controls/PopupControls.h"
#include "shell/entry/Dispatch.h"

namespace {

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHostIdentification();
    AEControl::sSkipSlowUI = false;
  }
  void TearDown() override {
    InstallControlTranslation(ControlTranslation{});
    ResetHostIdentification();
    AEControl::sHostID = 0;
    AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  }
  static void Identify(uint32_t applId) {
    PF_InData in{};
    in.appl_id = applId;
    in.version = {13, 2};
    ResetHostIdentification();
    GetHostType(&in);
    AEControl::sHostID = applId;
  }
};

std::string NameOf(const PF_ParamDef& record) { return std::string(record.name); }

TEST_F(Controls, NamesKeep31CharactersAndCombustionTurnsSlashesIntoDashes) {
  PF_ParamDef record{};
  AEControl::SetName(record, "A/B");
  EXPECT_EQ(NameOf(record), "A/B");
  AEControl::SetName(record, "A name of forty characters, cut at 31 ..");
  EXPECT_EQ(NameOf(record), "A name of forty characters, cut");
  AEControl::SetName(record, nullptr);
  EXPECT_EQ(NameOf(record), "");
  Identify(PF_APPL_ID_COMBUSTION);
  AEControl::SetName(record, "A/B");
  EXPECT_EQ(NameOf(record), "A-B");
}

TEST_F(Controls, NamesAndMenuItemsGoThroughTheInstalledTranslation) {
  ControlTranslation table;
  table.translateCString = [](char* text, unsigned long capacity) {
    if (std::strcmp(text, "Amount") == 0) std::strncpy(text, "Montant de l'effet appliqué à l'image", capacity);
  };
  table.getTranslation = [](int length, const char* key) -> const std::string* {
    static const std::string sFast = "Rapide";
    return std::string(key, static_cast<size_t>(length)) == "Fast" ? &sFast : nullptr;
  };
  InstallControlTranslation(table);
  PF_ParamDef record{};
  AEControl::SetName(record, "Amount");
  EXPECT_EQ(std::strlen(record.name), 31u);  // the translation too is kept within the field
  EXPECT_EQ(std::string(MenuStringList::Instance().FindStringReplacement("Slow|Fast|Wild")), "Slow|Rapide|Wild");
}

TEST_F(Controls, TheMenuCacheAnswersOneStablePointerPerText) {
  const char* first = MenuStringList::Instance().FindStringReplacement("Box|Fast|Gaussian");
  const char* again = MenuStringList::Instance().FindStringReplacement(std::string("Box|Fast|Gaussian").c_str());
  EXPECT_EQ(first, again);
  EXPECT_STREQ(first, "Box|Fast|Gaussian");
  EXPECT_STREQ(MenuStringList::Instance().FindStringReplacement(""), "");
  EXPECT_STREQ(MenuStringList::Instance().FindStringReplacement("|lead"), "|lead");
  EXPECT_EQ(MenuStringList::Instance().FindStringReplacement(nullptr), nullptr);
  EXPECT_EQ(NumMenuItems(""), 1);
  EXPECT_EQ(NumMenuItems("a|b|c"), 3);
  EXPECT_EQ(NumMenuItems(nullptr), 1);
}

TEST_F(Controls, MenuItemsAreCutAtTheBarsAndOutOfRangeIndicesAnswerFalse) {
  AEPopupControl popup(1, "Mode", "Box|Fast|Gaussian", 3, 1, 0x600001, false);
  std::string text;
  ASSERT_TRUE(popup.GetMenuItemText(text, 0));
  EXPECT_EQ(text, "Box");
  ASSERT_TRUE(popup.GetMenuItemText(text, 2));
  EXPECT_EQ(text, "Gaussian");
  EXPECT_FALSE(popup.GetMenuItemText(text, 3));
  EXPECT_FALSE(popup.GetMenuItemText(text, -1));
  AEPopupControl empty(2, "None", nullptr, 2, 1, 0x600002, false);
  EXPECT_FALSE(empty.GetMenuItemText(text, 0));
}

TEST_F(Controls, StartCollapsedSurvivesOnlyInAfterEffectsAndPremiere) {
  Identify(PF_APPL_ID_AFTER_EFFECTS);
  AEControl::SetDefaultParamFlags(0x20);
  EXPECT_EQ(AEControl::GetDefaultParamFlags(), 0x20u);
  Identify(PF_APPL_ID_PREMIERE);
  AEControl::CollapseControls(true);
  EXPECT_EQ(AEControl::GetDefaultParamFlags(), 0x20u);
  Identify(PF_APPL_ID_OFX);
  AEControl::SetDefaultParamFlags(0x20 | 0x40);
  EXPECT_EQ(AEControl::GetDefaultParamFlags(), 0x40u);
}

TEST_F(Controls, GroupNamesLoseTheirMarkers) {
  struct Case {
    const char* name;
    const char* declared;
  };
  for (const Case& c : {Case{"__Blend__", "Blend"}, Case{"__Blend", "Blend"}, Case{"___", ""}, Case{" _Pixel Chooser_ ", "Pixel Chooser"}}) {
    AEGroupStartControl group(1, c.name, false);
    EXPECT_STREQ(group.OwnRecord().name, c.declared) << c.name;
  }
  AEGroupStartControl open(1, "Open", true);
  EXPECT_EQ(open.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);
}

TEST_F(Controls, LockCheckBoxesSwitchTheStandardRingsUnlessTheFilterIdentifiersConflict) {
  SetCurrentParamDesciption(0, true, false);
  for (const int32_t filter : {216, 300}) {
    PushFilterIDforParameters(filter);
    AECheckboxControl lock(1, "Lock", "", false, 2, false);
    lock.OwnRecord().u.bd.value = 1;
    KeyFrame keyFrame(nullptr);
    lock.SetKeyFrameParam(&keyFrame);
    PopFilterIDforParameters();
    EXPECT_EQ(keyFrame.GetParamValue(2).Int(), 1);
    const bool switched = filter == 216;
    for (const uint32_t member : {9u, 4u, 10u, 5u, 18u, 20u}) {
      EXPECT_EQ(keyFrame.GetParameterUsed(member), switched) << filter << " " << member;
    }
    if (switched) EXPECT_TRUE(keyFrame.GetParamLock(9));
  }
  AECheckboxControl button(1, "Press", "Go", false, 7, false, true);
  KeyFrame keyFrame(nullptr);
  button.SetKeyFrameParam(&keyFrame);
  EXPECT_FALSE(keyFrame.GetParameterUsed(7));
  EXPECT_EQ(button.OwnRecord().param_type, PF_Param_BUTTON);
}

TEST_F(Controls, ACheckOutWithoutAHostIndexIsAnInvalidIndex) {
  AEPopupControl popup(1, "Mode", "a|b", 2, 1, 0x600001, false);
  popup.SetHostIndex(-1);
  EXPECT_EQ(popup.CheckOut(3), PF_Err_INVALID_INDEX);
  EXPECT_EQ(popup.CheckIn(), PF_Err_INVALID_INDEX);
  EXPECT_EQ(popup.HandleArbitraryCallback(), PF_Err_INTERNAL_STRUCT_DAMAGED);
  PF_EventExtra event{};
  event.evt_out_flags = 5;
  EXPECT_EQ(popup.HandleEvent(&event), 0);
  EXPECT_EQ(event.evt_out_flags, 0);
}

}  // namespace
