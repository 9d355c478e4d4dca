#pragma once

#include <gtest/gtest.h>

#include "compat/ui/ScriptedUi.h"
#include "platform/dialogs/ModalSessions.h"
#include "platform/dialogs/PanelAbortFlag.h"

// Installs a scripted provider for each test and checks that no test leaves the refusal
// flag raised or a modal session running.
class DialogsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(EntryAbortFlag().load()); }
  void TearDown() override {
    EXPECT_FALSE(EntryAbortFlag().load());
    EXPECT_EQ(NSApplicationModalDepth(), 0u);
  }

  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
};
