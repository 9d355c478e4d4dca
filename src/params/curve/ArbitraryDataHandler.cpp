/*
 * Routes one host request to the virtual operation it names and supplies the operations that need
 * no knowledge of the value's layout. ArbitraryCallbackDispatcher is the entry: it turns
 * exceptions into error codes around Dispatch, which checks some of the output pointers and leaves
 * the others to the operations. Handles go through the ArbHandles passed along, so the same code
 * serves host and suite memory.
 */
#include "params/curve/ArbitraryDataHandler.h"

#include <cstring>
#include <new>

PF_Err ArbitraryDataHandler::Arb_Copy(PF_ArbitraryH source, PF_ArbitraryH* destination, ArbHandles& handles) {
  if (source == nullptr) return PF_Err_NONE;
  if (destination == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  const StLockedArb from(handles, source);
  if (from.Data() == nullptr) return PF_Err_OUT_OF_MEMORY;
  const uint64_t size = handles.Size(source);
  *destination = handles.New(size);
  // A failed allocation answers success with a null destination, so the caller has to look at the
  // handle and not only at the result.
  if (*destination == nullptr) return PF_Err_NONE;
  const StLockedArb to(handles, *destination);
  if (to.Data() == nullptr) return PF_Err_OUT_OF_MEMORY;
  if (size > 0) std::memcpy(to.Data(), from.Data(), size);
  return PF_Err_NONE;
}

PF_Err ArbitraryDataHandler::PrintSize(PF_ArbParamsExtra& request, ArbHandles&) {
  // Zero matches the default Print, which writes no text.
  if (request.u.print_size_func.print_size != nullptr) *request.u.print_size_func.print_size = 0;
  return PF_Err_NONE;
}

PF_Err ArbitraryDataHandler::ArbitraryCallbackDispatcher(PF_ArbParamsExtra* request, ArbHandles& handles) {
  if (request == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  try {
    return Dispatch(*request, handles);
  } catch (const std::bad_alloc&) {
    return PF_Err_OUT_OF_MEMORY;
  } catch (...) {
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
}

PF_Err ArbitraryDataHandler::Dispatch(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& u = request.u;
  switch (request.which_function) {
    case PF_Arbitrary_NEW_FUNC:
      if (u.new_func.result == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
      return CreateDefaultArb(u.new_func.result, handles);
    case PF_Arbitrary_DISPOSE_FUNC:
      handles.Dispose(u.dispose_func.value);
      return PF_Err_NONE;
    case PF_Arbitrary_COPY_FUNC:
      if (u.copy_func.destination == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
      // Arb_Copy would leave the destination unset for a null source, so that case goes to
      // CreateDefaultArb below and the host gets a default value instead.
      if (u.copy_func.source != nullptr) return Arb_Copy(u.copy_func.source, u.copy_func.destination, handles);
      return CreateDefaultArb(u.copy_func.destination, handles);
    case PF_Arbitrary_FLAT_SIZE_FUNC: return FlatSize(request, handles);
    case PF_Arbitrary_FLATTEN_FUNC: return Flatten(request, handles);
    case PF_Arbitrary_UNFLATTEN_FUNC: return UnFlatten(request, handles);
    case PF_Arbitrary_INTERP_FUNC: {
      if (u.interp_func.result == nullptr) return PF_Err_OUT_OF_MEMORY;
      // Interpolate fills an existing handle, so one is created first. Creation may report success
      // and still leave a null handle, which Interpolate has to tolerate.
      const PF_Err error = CreateUninitializedArb(u.interp_func.result, handles);
      if (error != PF_Err_NONE) return error;
      return Interpolate(u.interp_func.t, u.interp_func.left, u.interp_func.right, u.interp_func.result, handles);
    }
    case PF_Arbitrary_COMPARE_FUNC:
      return Compare(u.compare_func.a, u.compare_func.b, u.compare_func.result, handles);
    case PF_Arbitrary_PRINT_SIZE_FUNC: return PrintSize(request, handles);
    case PF_Arbitrary_PRINT_FUNC: return Print(request, handles);
    case PF_Arbitrary_SCAN_FUNC: return Scan(request, handles);
    // An unknown request is answered as success with nothing done.
    default: return PF_Err_NONE;
  }
}
