/*
 * Entry point for callbacks that turns the module's reference into an Effect, or null after
 * reporting it, and passes the thread gate either way.
 */
#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/ThreadGate.h"

namespace testhost {

Effect* EnterEffectCallback(const void* ref, const char* callback, CommandFrame** frame)
{
    Effect* effect = Host::FindEffect(ref);
    if (effect == nullptr) {
        // Still pass the gate so a worker thread is reported as well.
        CommandFrame* current = ThreadGate::Enter(callback, nullptr);
        // An unknown reference names no host, so the running command's host gets the report, or
        // every live host when no command frame exists.
        if (current != nullptr) {
            current->mHost->Problems().Report(Problem::UnknownEffectRef, callback);
        } else {
            Host::ReportToAllLive(Problem::UnknownEffectRef, callback);
        }
        if (frame != nullptr) {
            *frame = current;
        }
        return nullptr;
    }
    CommandFrame* current = ThreadGate::Enter(callback, &effect->GetHost());
    if (frame != nullptr) {
        *frame = current;
    }
    return effect;
}

} // namespace testhost
