// Which thread carries which host command. Every host callback enters through the gate: a
// callback from a thread that carries no command (a worker of the module) is reported, and
// the counters of the command being carried are updated so its end can check the balance.
#pragma once

#include <cstdint>

#include "aesdk/pf_types.h"
#include "testhost/CallbackCounts.h"

namespace testhost {

class Host;
class Effect;
class SmartSession;

// One host command in progress on this thread; nested commands stack up.
struct CommandFrame {
    Host* mHost = nullptr;
    Effect* mEffect = nullptr;
    PF_Cmd mCmd = 0;
    SmartSession* mSmart = nullptr; // the smart render this command belongs to, if any
    CallbackCounts mCounts;
};

// Marks the calling thread as carrying a command for its lifetime, and on leaving reports
// checkouts and handle locks (and, when the host asks for it, suites) that do not balance.
class CommandScope {
public:
    CommandScope(Host& host, Effect* effect, PF_Cmd cmd, SmartSession* smart);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    CommandFrame& Frame() { return mFrame; }

private:
    CommandFrame mFrame;
    CommandFrame* mOuter;
};

namespace ThreadGate {

// The innermost command this thread carries, or null.
CommandFrame* Current();

// Called first by every host callback. owner is the host the callback's arguments point to
// (null when they name none). Returns the command frame of this thread; without one the
// callback is reported to owner, or to every live host when owner is null.
CommandFrame* Enter(const char* callback, Host* owner);

} // namespace ThreadGate

} // namespace testhost
