// The host's services as the module sees them: the user's abort, handles that move between
// commands, worlds from new_world, and a host without handle callbacks.
#include <gtest/gtest.h>

#include <cstring>

#include "HostFixture.h"

namespace testhost_test {
namespace {

// Exercises the host from both sides: a test scripts the module's answer to a command, a
// Dispatcher sends that command, and the checks then read what the host recorded. The scripted
// handlers run inside the dispatch call, so locals they capture by reference are filled once it
// returns. AbortScript and HandleTable are also driven directly, without a module. The tests that
// allocate end by disposing of what they made, and some then ask the host for leaks and logged
// problems.
TEST(HostServices, ScriptedAbortStopsProgressAtTheChosenCall)
{
    HostFixture fixture;
    fixture.mHost.Abort().FromCall(4);
    int reported = 0;
    fixture.mModule.On(PF_Cmd_RENDER, [&reported](Call& c) -> PF_Err {
        for (int i = 1; i <= 10; ++i) {
            ++reported;
            // The error is passed on at once. Calls 1 to 3 return zero and call 4 does not, so
            // reported stops at 4 and RenderLegacy gives back the cancel code.
            if (PF_Err err = c.mIn->inter.progress(c.mIn->effect_ref, i, 10)) {
                return err;
            }
        }
        return PF_Err_NONE;
    });
    testhost::OwnedWorld output;
    EXPECT_EQ(testhost::Dispatcher(*fixture.mEffect).RenderLegacy(0, &output), PF_Interrupt_CANCEL);
    EXPECT_EQ(reported, 4);
    const auto progress = fixture.mHost.Abort().Progress();
    ASSERT_EQ(progress.size(), 4u);
    // The refused call is recorded as well: the last entry is {4, 10}, the arguments of the call
    // that was stopped, not {3, 10}.
    EXPECT_EQ(progress.back(), (std::pair<int32_t, int32_t>{4, 10}));
}

TEST(HostServices, AbortAtOneCallOnly)
{
    testhost::AbortScript script;
    script.AtCall(2);
    EXPECT_FALSE(script.CheckAbort());
    EXPECT_TRUE(script.CheckAbort());
    // Progress reports and abort checks share one count. This is call 3, so a script set for call
    // 2 alone lets it through.
    EXPECT_FALSE(script.ReportProgress(1, 2));
    // Clearing the script does not restart the count; the check after it is call 4, which is why
    // Checks() ends at 4.
    script.Never();
    EXPECT_FALSE(script.CheckAbort());
    EXPECT_EQ(script.Checks(), 4);
}

TEST(HostServices, UnlockedHandlesMoveBetweenCommandsAndKeepTheirBytes)
{
    HostFixture fixture;
    PF_Handle handle = nullptr;
    char* before = nullptr;
    fixture.mModule.On(PF_Cmd_SEQUENCE_SETUP, [&](Call& c) -> PF_Err {
        handle = c.mIn->utils->host_new_handle(6);
        before = static_cast<char*>(c.mIn->utils->host_lock_handle(handle));
        // Six bytes are the five letters and the terminator, which fill the handle exactly and let
        // the later string comparison end inside it.
        std::memcpy(before, "moved", 6);
        // The unlock is what frees the host to move the block once the command is over. A block
        // still locked would keep its address and the EXPECT_NE below would fail.
        c.mIn->utils->host_unlock_handle(handle);
        c.mOut->sequence_data = handle;
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).SequenceSetup();
    // This is an ASSERT because the lines below dereference the handle.
    ASSERT_TRUE(fixture.mHost.Handles().IsLive(handle));
    EXPECT_NE(*handle, before); // a pointer kept across the unlock would now be stale
    EXPECT_STREQ(*handle, "moved");
    EXPECT_EQ(fixture.mEffect->SequenceData(), handle);
    // The test sends no SEQUENCE_SETDOWN, so it disposes of the handle itself.
    fixture.mHost.Handles().Dispose(handle);
}

TEST(HostServices, LockedHandleKeepsItsBlock)
{
    testhost::ProblemLog problems;
    testhost::HandleTable table(problems);
    PF_Handle locked = table.New(16);
    PF_Handle loose = table.New(16);
    void* pinned = table.Lock(locked);
    table.MoveUnlocked();
    EXPECT_EQ(*locked, pinned);
    // Growing a block may mean moving it, which a lock forbids. The resize is refused and the size
    // stays 16, while the unlocked handle grows to 64.
    EXPECT_EQ(table.Resize(64, locked), PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(table.Size(locked), 16u);
    EXPECT_EQ(table.Resize(64, loose), PF_Err_NONE);
    EXPECT_EQ(table.Size(loose), 64u);
    // An impossible size gives a null handle and is not logged as a problem, as the total of 0 at
    // the end shows.
    EXPECT_EQ(table.New(uint64_t(1) << 62), nullptr);
    table.Unlock(locked);
    table.Dispose(locked);
    table.Dispose(loose);
    EXPECT_EQ(table.LiveCount(), 0u);
    EXPECT_EQ(problems.Total(), 0u) << problems.Describe();
}

TEST(HostServices, NewWorldHonoursTheFormatFlags)
{
    HostFixture fixture;
    struct Expect {
        PF_NewWorldFlags mFlags;
        PF_PixelFormat mFormat;
        PF_WorldFlags mWorldFlags;
    };
    const Expect expects[] = {
        {PF_NewWorldFlag_NONE, PF_PixelFormat_ARGB32, 0},
        {PF_NewWorldFlag_DEEP_PIXELS, PF_PixelFormat_ARGB64, PF_WorldFlag_DEEP},
        {PF_NewWorldFlag_FLOAT_PIXELS, PF_PixelFormat_ARGB128, 0}, // float worlds never carry DEEP
    };
    // The checks sit inside the handler because new_world is reached through its input data. They
    // are EXPECT, not ASSERT, since a failed ASSERT returns void and this lambda returns PF_Err.
    fixture.mModule.On(PF_Cmd_ABOUT, [&expects](Call& c) -> PF_Err {
        for (const Expect& e : expects) {
            PF_LayerDef world{};
            EXPECT_EQ(c.mIn->utils->new_world(c.mIn->effect_ref, 5, 3,
                                              e.mFlags | PF_NewWorldFlag_CLEAR_PIXELS, &world),
                      PF_Err_NONE);
            EXPECT_EQ(world.pixel_format, e.mFormat);
            EXPECT_EQ(world.world_flags & PF_WorldFlag_DEEP, e.mWorldFlags);
            // Rows may be padded, so the test asks only for a minimum and for whole pixels: at 8
            // bytes a pixel, five ARGB64 pixels need at least 40 bytes.
            EXPECT_GE(world.rowbytes, 5 * PF_PixelFormatBytes(e.mFormat));
            EXPECT_EQ(world.rowbytes % PF_PixelFormatBytes(e.mFormat), 0);
            // With three rows, an offset of two rows is the first byte of the last one.
            EXPECT_EQ(static_cast<char*>(world.data)[world.rowbytes * 2], 0); // cleared
            EXPECT_EQ(c.mIn->utils->dispose_world(c.mIn->effect_ref, &world), PF_Err_NONE);
        }
        PF_LayerDef tooBig{};
        // A side of 1 << 20 is a bad parameter however few the rows. 65536 x 65536 pixels of 16
        // bytes pass the side limit and fail on memory instead. Neither call yields a world, so
        // nothing is disposed.
        EXPECT_EQ(c.mIn->utils->new_world(c.mIn->effect_ref, 1 << 20, 4, 0, &tooBig),
                  PF_Err_BAD_CALLBACK_PARAM);
        // Within the side limit but 64 GiB: refused before the allocator is asked.
        EXPECT_EQ(c.mIn->utils->new_world(c.mIn->effect_ref, 1 << 16, 1 << 16,
                                          PF_NewWorldFlag_FLOAT_PIXELS, &tooBig),
                  PF_Err_OUT_OF_MEMORY);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    // The leak check runs before the total is read, so that what it finds is counted.
    fixture.mHost.CheckLeaks();
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
}

TEST(HostServices, HostWithoutHandleCallbacksLeavesThemNull)
{
    testhost::HostProfile profile;
    // The profile has to be set before the fixture is built, because the host takes it in its
    // constructor.
    profile.mHandleCallbacks = false;
    HostFixture fixture(profile);
    PF_UtilCallbacks seen{};
    char text[PF_MAX_RETURN_MSG_LEN] = {};
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        // The table is copied by value so that its pointers can be examined after the command has
        // ended.
        seen = *c.mIn->utils;
        c.mIn->utils->ansi.sprintf(text, "%s %d", "version", 6);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    EXPECT_EQ(seen.host_new_handle, nullptr);
    EXPECT_EQ(seen.host_lock_handle, nullptr);
    EXPECT_EQ(seen.host_dispose_handle, nullptr);
    EXPECT_NE(seen.new_world, nullptr);
    EXPECT_STREQ(text, "version 6");
}

TEST(HostServices, ReturnMessagesAreReadWithinTheirBuffer)
{
    HostFixture fixture;
    fixture.mModule.On(PF_Cmd_ABOUT, [](Call& c) -> PF_Err {
        std::memset(c.mOut->return_msg, 'x', sizeof c.mOut->return_msg); // no terminator
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    // An ASSERT guards the index into the list on the next line.
    ASSERT_EQ(fixture.mHost.Log().Messages().size(), 1u);
    EXPECT_EQ(fixture.mHost.Log().Messages()[0].size(), std::size_t(PF_MAX_RETURN_MSG_LEN));
}


// A module that flattens its sequence data into a fresh handle and restores it on resetup.
void InstallFlatteningModule(ScriptedModule& module)
{
    module.On(PF_Cmd_SEQUENCE_SETUP, [](Call& c) -> PF_Err {
        PF_Handle h = c.mIn->utils->host_new_handle(sizeof(double));
        *static_cast<double*>(c.mIn->utils->host_lock_handle(h)) = 2.5;
        c.mIn->utils->host_unlock_handle(h);
        c.mOut->sequence_data = h;
        return PF_Err_NONE;
    });
    // Copies the sequence data into a new handle and hands that to the host. Both handles are
    // locked during the copy so that neither block can move, and the old one is disposed of only
    // once its bytes have been taken. The copy reads size bytes from the old handle, which must
    // hold at least that many.
    auto replace = [](Call& c, uint64_t size) {
        PF_UtilCallbacks& u = *c.mIn->utils;
        PF_Handle old = c.mIn->sequence_data;
        PF_Handle fresh = u.host_new_handle(size);
        std::memcpy(u.host_lock_handle(fresh), u.host_lock_handle(old), size);
        u.host_unlock_handle(fresh);
        u.host_unlock_handle(old);
        u.host_dispose_handle(old);
        c.mOut->sequence_data = fresh;
        return PF_Err_NONE;
    };
    module.On(PF_Cmd_SEQUENCE_FLATTEN, [replace](Call& c) { return replace(c, sizeof(double)); });
    module.On(PF_Cmd_SEQUENCE_RESETUP, [replace](Call& c) -> PF_Err {
        // The size is tested before the bytes are touched, since replace would read past the end
        // of a shorter handle.
        if (c.mIn->utils->host_get_handle_size(c.mIn->sequence_data) != sizeof(double)) {
            return PF_Err_INTERNAL_STRUCT_DAMAGED;
        }
        return replace(c, sizeof(double));
    });
    module.On(PF_Cmd_SEQUENCE_SETDOWN, [](Call& c) -> PF_Err {
        c.mIn->utils->host_dispose_handle(c.mIn->sequence_data);
        return PF_Err_NONE;
    });
}

TEST(HostServices, SequenceDataSurvivesASaveAndALoad)
{
    HostFixture fixture;
    InstallFlatteningModule(fixture.mModule);
    testhost::Dispatcher dispatcher(*fixture.mEffect);
    ASSERT_EQ(dispatcher.SequenceSetup(), PF_Err_NONE);
    std::vector<char> saved;
    ASSERT_EQ(dispatcher.SaveSequence(&saved), PF_Err_NONE);
    ASSERT_EQ(saved.size(), sizeof(double));
    // The first instance is torn down before the second opens, so the 2.5 read later can only come
    // from the saved bytes.
    ASSERT_EQ(dispatcher.SequenceSetdown(), PF_Err_NONE);

    // A second instance opens the saved project.
    testhost::Effect& reopened = fixture.mHost.AddEffect(1);
    // The second effect belongs to the same host and is answered by the same scripted handlers.
    testhost::Dispatcher loader(reopened);
    ASSERT_EQ(loader.LoadSequence(saved), PF_Err_NONE);
    double value = 0;
    std::memcpy(&value, *reopened.SequenceData(), sizeof value);
    EXPECT_EQ(value, 2.5);
    ASSERT_EQ(loader.SequenceSetdown(), PF_Err_NONE);
    fixture.mHost.CheckLeaks();
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
}

} // namespace
} // namespace testhost_test
