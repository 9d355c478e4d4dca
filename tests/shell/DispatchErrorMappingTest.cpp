// How DoMain maps what a command leaves behind (error field, thrown values) to host codes
// and messages, and that every call leaves the stack, the filter object and the host's
// handles and suites as it found them.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "shell/ShellFixture.h"
#include "shell/ShellTestHost.h"
#include "shell/TestFilters.h"
#include "shell/entry/Dispatch.h"
#include "shell/common/HostIdentification.h"

using namespace shelltest;

namespace {

// The two kinds with Then set the error field before they throw, because the mapping looks at both
// the exception and the field.
enum class Kind { None, ErrorField, ThrowInt, ThrowBadAlloc, ThrowOther, ErrorFieldThenThrowInt, ErrorFieldThenThrowOther };

struct MappingCase {
  const char* name;
  Kind kind;
  int32_t value;      // error field or thrown integer
  int32_t second;     // thrown integer after the error field was set
  // The code After Effects gets; the Premiere test derives its own expectation from it.
  PF_Err expected;
  const char* message;  // null: no message posted
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

// Sets up what the filter will do later, inside the entry call. The lambda captures by copy
// because it runs after Script has returned and its parameters are gone.
void Script(Kind kind, int32_t value, int32_t second) {
  ScriptedFilter::Action() = [=](ScriptedFilter& f) {
    switch (kind) {
      case Kind::None: break;
      case Kind::ErrorField: f.SetErrorStatus(static_cast<short>(value)); break;
      // Thrown as an int32_t. C++ does not convert between integer types when it matches a
      // handler, so another type here could miss the one for integers.
      case Kind::ThrowInt: throw value;
      case Kind::ThrowBadAlloc: throw std::bad_alloc();
      case Kind::ThrowOther: throw std::runtime_error("boom");
      case Kind::ErrorFieldThenThrowInt: f.SetErrorStatus(static_cast<short>(value)); throw second;
      case Kind::ErrorFieldThenThrowOther: f.SetErrorStatus(static_cast<short>(value)); throw std::logic_error("x");
    }
  };
}

class ErrorMapping : public ShellFixture, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(ErrorMapping, RenderInAfterEffects) {
  const MappingCase& c = GetParam();
  Script(c.kind, c.value, c.second);
  TestCall render;
  // Gives the render a handle to lock; the exact count of 1 below depends on it.
  render.WithSequenceHandle();
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_RENDER, &render.in, &render.out, render.params, &render.output,
                                nullptr),
            c.expected);
  if (c.message != nullptr) {
    EXPECT_EQ(render.Message(), c.message);
    // This flag asks After Effects to show the text in return_msg, so text and flag are checked
    // together.
    EXPECT_NE(render.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  } else {
    EXPECT_EQ(render.Message(), "");
    EXPECT_EQ(render.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  }
  // At rest the stack holds one entry, whose identifier is 0. A deeper stack or another top would
  // mean that an exception skipped the pop.
  EXPECT_EQ(FilterIDStackDepth(), 1u);
  EXPECT_EQ(GetFilterIDforParameters(), 0);
  EXPECT_EQ(LiveFilters().load(), 0);
  EXPECT_EQ(Counters().handleLocks.load(), Counters().handleUnlocks.load());
  // Proves that a lock took place, as the equality above would also hold with no lock at all.
  EXPECT_EQ(Counters().handleLocks.load(), 1);
  EXPECT_EQ(Counters().suitesAcquired.load(), Counters().suitesReleased.load());
}

TEST_P(ErrorMapping, PremiereGetsZeroWithTheMessageStillPosted) {
  const MappingCase& c = GetParam();
  Script(c.kind, c.value, c.second);
  TestCall render(PF_APPL_ID_PREMIERE, 13, 1);
  const PF_Err result =
      KrvMultifilterEntry(kTestId, PF_Cmd_RENDER, &render.in, &render.out, render.params, &render.output, nullptr);
  // Results that come straight from the error field pass through; mapped ones become 0.
  const bool fromField = c.kind == Kind::ErrorField && c.value != 4 && c.value != -108 && c.value != 512;
  // Worked rows: a field of 513 reaches Premiere as 513, a field of 512 is mapped and becomes 0,
  // and a thrown 1234 with the field at 700 becomes 0 although After Effects gets 1234.
  EXPECT_EQ(result, fromField || c.expected == 0 ? c.expected : 0);
  if (c.message != nullptr) {
    EXPECT_EQ(render.Message(), c.message);
  }
  EXPECT_EQ(FilterIDStackDepth(), 1u);
  EXPECT_EQ(LiveFilters().load(), 0);
}

// What a throw turns into depends on the field. A thrown 1234 becomes 512 with a message while the
// field is 0, but passes as 1234 without one when the field holds 700. For an exception that is
// not an integer, a field of -108 gives 4 and a field of 700 gives 512.
const MappingCase kCases[] = {
    {"Success", Kind::None, 0, 0, 0, nullptr},
    {"BadAlloc", Kind::ThrowBadAlloc, 0, 0, 4, kOutOfMemoryText()},
    {"Thrown4", Kind::ThrowInt, 4, 0, 4, kOutOfMemoryText()},
    {"ThrownMinus108", Kind::ThrowInt, -108, 0, 4, kOutOfMemoryText()},
    {"Thrown512", Kind::ThrowInt, 512, 0, 512, kUnspecifiedText()},
    {"ThrownUnknownIntegerFieldZero", Kind::ThrowInt, 1234, 0, 512, kUnspecifiedText()},
    {"ThrownIntegerWhileFieldSet", Kind::ErrorFieldThenThrowInt, 700, 1234, 1234, nullptr},
    {"OtherExceptionFieldZero", Kind::ThrowOther, 0, 0, 512, kUnspecifiedText()},
    {"OtherExceptionFieldOutOfMemory", Kind::ErrorFieldThenThrowOther, -108, 0, 4, kOutOfMemoryText()},
    {"OtherExceptionFieldOther", Kind::ErrorFieldThenThrowOther, 700, 0, 512, kUnspecifiedText()},
    {"Field4", Kind::ErrorField, 4, 0, 4, kOutOfMemoryText()},
    {"FieldMinus108", Kind::ErrorField, -108, 0, 4, kOutOfMemoryText()},
    {"Field512", Kind::ErrorField, 512, 0, 512, kUnspecifiedText()},
    {"Field517PassesThrough", Kind::ErrorField, 517, 0, 517, nullptr},
    {"Field513PassesThrough", Kind::ErrorField, 513, 0, 513, nullptr},
    {"Field515PassesThrough", Kind::ErrorField, 515, 0, 515, nullptr},
};

// Both parameterised tests run on each row, so a new row needs an expectation that holds for After
// Effects and, through the fromField rule, for Premiere.
INSTANTIATE_TEST_SUITE_P(Table, ErrorMapping, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using DispatchBasics = ShellFixture;

TEST_F(DispatchBasics, PrivateCommandsAnswerTheirCodesAndKeepTheStack) {
  TestCall call;
  // Repeated because a push without its pop would show as a depth that grows with each round.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_VERSION_QUERY, &call.in, &call.out, call.params, &call.output,
                                  nullptr),
              6);
    EXPECT_EQ(FilterIDStackDepth(), 1u);
  }
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_PRIVATE_1000, &call.in, &call.out, call.params, &call.output, nullptr),
            514);
  EXPECT_EQ(LiveFilters().load(), 0);
}

TEST_F(DispatchBasics, UnregisteredIdentifiersAnswer513AndRunNothing) {
  bool ran = false;
  // Sets the flag if a scripted filter gets to run for one of the identifiers below.
  ScriptedFilter::Action() = [&](ScriptedFilter&) { ran = true; };
  TestCall call;
  // Includes 0 and the largest 32-bit value, so the lookup has to cope with both ends of the
  // range.
  for (uint32_t id : {177u, 190u, 400u, 463u, 0u, 0xFFFFFFFFu}) {
    EXPECT_EQ(KrvMultifilterEntry(id, PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr), 513)
        << id;
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(FilterIDStackDepth(), 1u);
}

TEST_F(DispatchBasics, TableIdentifiersWithoutAFilterClassAreNotRegistered) {
  TestCall call;
  EXPECT_EQ(KrvMultifilterEntry(178, PF_Cmd_ABOUT, &call.in, &call.out, call.params, &call.output, nullptr), 513);
  // The last three arguments are null, so the refusal cannot depend on reading them.
  EXPECT_EQ(KrvMultifilterEntry(462, PF_Cmd_QUERY_DYNAMIC_FLAGS, &call.in, &call.out, nullptr, nullptr, nullptr),
            513);
}

// These two fail while the callback table is being fetched, which is outside the part of a call
// whose exceptions become host messages.
FilterCallbacks* ThrowingCallbacks() { throw std::runtime_error("no table"); }
FilterCallbacks* NoMemoryCallbacks() { throw std::bad_alloc(); }

TEST_F(DispatchBasics, AFailureEscapingTheMappingIsReportedAsAnError) {
  TestCall call;
  // Registering the same identifier again replaces the earlier entry, which is how the second
  // registration below takes effect.
  AERegistry::RegisterFilter(kTestId, &CreateScriptedFilter, &ThrowingCallbacks);
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_QUERY_DYNAMIC_FLAGS, &call.in, &call.out, nullptr, nullptr, nullptr),
            kEntryNotRunError);
  AERegistry::RegisterFilter(kTestId, &CreateScriptedFilter, &NoMemoryCallbacks);
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_QUERY_DYNAMIC_FLAGS, &call.in, &call.out, nullptr, nullptr, nullptr),
            PF_Err_OUT_OF_MEMORY);
  // KrvMain receives no identifier and works with the recorded one, so it is set here first.
  sAEFilterMgr()->SetFilterID(kTestId);
  EXPECT_EQ(KrvMain(PF_Cmd_QUERY_DYNAMIC_FLAGS, &call.in, &call.out, nullptr, nullptr, nullptr), PF_Err_OUT_OF_MEMORY);
  // The entry is free again afterwards.
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_ABOUT, &call.in, &call.out, call.params, nullptr, nullptr), 0);
}

// Uses no fixture and makes no multifilter call of its own, so KrvMain has no filter to serve. The
// answer is 4 with the out-of-memory text; Premiere gets the same text but a result of 0.
TEST(AEmainBeforeAnyMultifilterCall, AnswersOutOfMemoryAsSpecified) {
  TestCall call;
  EXPECT_EQ(KrvMain(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr), 4);
  EXPECT_EQ(call.Message(), kOutOfMemoryText());
  ResetHostIdentification();  // the cached host type holds until a setup clears it
  TestCall premiere(PF_APPL_ID_PREMIERE, 13, 2);
  EXPECT_EQ(KrvMain(PF_Cmd_RENDER, &premiere.in, &premiere.out, premiere.params, &premiere.output, nullptr), 0);
  EXPECT_EQ(premiere.Message(), kOutOfMemoryText());
  EXPECT_EQ(FilterIDStackDepth(), 1u);
}

TEST_F(DispatchBasics, AEmainServesTheFilterTheLastMultifilterCallRecorded) {
  int runs = 0;
  ScriptedFilter::Action() = [&](ScriptedFilter& f) {
    ++runs;
    EXPECT_EQ(f.GetParamDescriptorID(), kTestId);
  };
  TestCall call;
  // An ASSERT, because the KrvMain call below relies on the identifier that this call records.
  ASSERT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_ABOUT, &call.in, &call.out, call.params, &call.output, nullptr), 0);
  EXPECT_EQ(KrvMain(PF_Cmd_ABOUT, &call.in, &call.out, call.params, &call.output, nullptr), 0);
  // One run came from each entry point, and the check inside the action saw the same identifier
  // both times.
  EXPECT_EQ(runs, 2);
}

}  // namespace
