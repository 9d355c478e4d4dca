/*
 * Checks how modal sessions nest and which one a stop call reaches. A session object makes its
 * panel the modal window for as long as its block lasts, the free stop functions set the code of
 * the innermost session, and the tests read that code back from the session objects. A save panel
 * button stops the session only when its own panel is the modal window.
 */
#include <gtest/gtest.h>

#include "DialogsFixture.h"

namespace {

using ModalSessions = DialogsTest;

TEST_F(ModalSessions, StoppingWithNoSessionRaisesInvalidArgument) {
  EXPECT_EQ(NSApplicationTvqModalWindow(), nullptr);
  try {
    NSApplicationTvqStopModal();
    FAIL() << "no exception";
  } catch (const CocoaException& exception) {
    EXPECT_EQ(exception.Name(), "NSInvalidArgumentException");
    EXPECT_EQ(exception.Reason(), "- no modal session running");
  }
  EXPECT_THROW(NSApplicationTvqAbortModal(), CocoaException);
  EXPECT_THROW(NSApplicationTvqStopModalWithCode(5), CocoaException);
}

TEST_F(ModalSessions, OnlyTheInnermostSessionIsStopped) {
  PanelWindow outerPanel, innerPanel;
  StModalSession outer(outerPanel);
  {
    // The end of this block ends the inner session, which makes outerPanel the modal window again
    // for the checks below.
    StModalSession inner(innerPanel);
    EXPECT_EQ(NSApplicationTvqModalWindow(), &innerPanel);
    EXPECT_EQ(NSApplicationModalDepth(), 2u);
    NSApplicationTvqAbortModal();
    EXPECT_EQ(inner.StopCode(), kModalResponseAbort);
    // Stopping the inner session leaves the outer one at its starting code, so it can still be
    // stopped with 42 later.
    EXPECT_EQ(outer.StopCode(), kModalResponseContinue);
  }
  EXPECT_EQ(NSApplicationTvqModalWindow(), &outerPanel);
  NSApplicationTvqStopModalWithCode(42);
  EXPECT_EQ(outer.StopCode(), 42);
}

TEST_F(ModalSessions, SessionObjectKeepsItsWindowAndCode) {
  PanelWindow panel;
  const auto session = TVQModalSessionX::sessionWithWindow(&panel);
  EXPECT_EQ(session->modalWindow(), &panel);
  EXPECT_EQ(session->stopCode(), kModalResponseContinue);
  session->stopModalWithCode(kModalResponseStop);
  EXPECT_EQ(session->stopCode(), kModalResponseStop);
}

TEST_F(ModalSessions, SavePanelButtonsStopTheirSessionOrUseThePanelsOwnActions) {
  PanelWindow savePanel;
  NSSavePanel_Ok_Cancel target(&savePanel);
  {
    StModalSession session(savePanel);
    target.Ok();
    EXPECT_EQ(session.StopCode(), kModalResponseStop);
  }
  {
    StModalSession session(savePanel);
    target.Cancel();
    EXPECT_EQ(session.StopCode(), kModalResponseAbort);
  }
  // Not the current modal window: the panel's standard actions, and no session is touched.
  PanelWindow other;
  StModalSession session(other);
  target.Ok();
  target.Cancel();
  EXPECT_EQ(session.StopCode(), kModalResponseContinue);
  // A count of one also shows that the two presses made while savePanel was modal did not run the
  // standard actions.
  EXPECT_EQ(savePanel.StandardOkCount(), 1);
  EXPECT_EQ(savePanel.StandardCancelCount(), 1);
}

TEST_F(ModalSessions, NibLoadsOncePerController) {
  PanelWindow panel;
  EXPECT_TRUE(panel.LoadNib("AnimatedPresetSaveOptions"));
  // A second load is refused and the first nib name stays.
  EXPECT_FALSE(panel.LoadNib("Other"));
  EXPECT_EQ(panel.NibName(), "AnimatedPresetSaveOptions");
}

}  // namespace
