/*
 * Turns each operation on an arbitrary value into a request block, which Send stamps with the
 * parameter index and passes to the effect through a Dispatcher. The module writes results
 * straight through the caller's pointers, so these must stay valid during the call.
 */
#include "testhost/ModuleArbitrary.h"

#include "testhost/Dispatcher.h"
#include "testhost/Effect.h"

namespace testhost {

PF_Err ModuleArbitrary::Send(int index, PF_ArbParamsExtra& request)
{
    // The index has to fit in 16 bits, as the cast would change a larger one.
    request.id = static_cast<int16_t>(index);
    Dispatcher dispatcher(mEffect);
    return dispatcher.Arbitrary(request);
}

// The result is nulled first, so a module that fails without writing leaves null and not a stale
// handle.
PF_Err ModuleArbitrary::Copy(int index, PF_ArbitraryH source, PF_ArbitraryH* result)
{
    *result = nullptr;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_COPY_FUNC;
    request.u.copy_func.source = source;
    request.u.copy_func.destination = result;
    return Send(index, request);
}

PF_Err ModuleArbitrary::Interpolate(int index, PF_ArbitraryH left, PF_ArbitraryH right, double t,
                                    PF_ArbitraryH* result)
{
    *result = nullptr;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_INTERP_FUNC;
    request.u.interp_func.left = left;
    request.u.interp_func.right = right;
    request.u.interp_func.t = t;
    request.u.interp_func.result = result;
    return Send(index, request);
}

// Starts from not equal, so a module that writes no answer never makes two values look the same.
PF_Err ModuleArbitrary::Compare(int index, PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result)
{
    *result = PF_ArbCompare_NOT_EQUAL;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_COMPARE_FUNC;
    request.u.compare_func.a = a;
    request.u.compare_func.b = b;
    request.u.compare_func.result = result;
    return Send(index, request);
}

PF_Err ModuleArbitrary::Dispose(int index, PF_ArbitraryH value)
{
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_DISPOSE_FUNC;
    request.u.dispose_func.value = value;
    return Send(index, request);
}

} // namespace testhost
