// "PF Path Query Suite", "PF Path Data Suite" and "AEGP Layer Mask Suite" over the masks of an
// effect's layer (LayerMasks.h). A checked-out path is a copy of the mask's shape at the time
// asked, live until checked in; a mask reference is live until disposed of. Both count as
// checkouts of the command, so a module that leaves one behind is reported when the command
// ends. Scene layers have no masks.
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/MaskRecords.h"
#include "testhost/Scene.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// A snapshot taken at checkout: shape, segment count and errors are copies, so a later change to
// the mask does not alter a path already handed out. mEffect and mId are what later calls are
// checked against.
struct PathCheckout {
    Effect* mEffect;
    PF_PathID mId;
    MaskShape mShape;
    int32_t mSegments;
    MaskErrors mErrors;
};

// Holds the mask's identifier and not its address, so each use looks the mask up again and a
// removed mask is noticed.
struct MaskRef {
    Effect* mEffect;
    PF_PathID mId;
};

// One mutex guards both record sets below. It is not recursive, so a function holding it must not
// call FindCheckout, FindMaskRef or the live counters.
std::mutex& RecordMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

// Handles are the addresses of these records. Membership in the set is what makes a handle live,
// so a stale or foreign pointer can be rejected without reading through it.
std::set<PathCheckout*>& Checkouts()
{
    static auto* sCheckouts = new std::set<PathCheckout*>; // outlives every host
    return *sCheckouts;
}

std::set<MaskRef*>& MaskRefs()
{
    static auto* sRefs = new std::set<MaskRef*>;
    return *sRefs;
}

// Only the sign of delta matters: each call adds one to either the checkouts or the checkins.
// Without a command frame nothing is counted.
void CountCheckout(CommandFrame* frame, int delta)
{
    if (frame != nullptr) {
        ++(delta > 0 ? frame->mCounts.mCheckouts : frame->mCounts.mCheckins);
    }
}

// Converts a scaled time to seconds, 12 at scale 24 being 0.5. Scale 0 gives 0.0 instead of a
// division by zero.
double Seconds(int32_t value, uint32_t scale)
{
    return scale != 0 ? static_cast<double>(value) / scale : 0.0;
}

PF_Err BadArgument(Effect& effect, const std::string& what)
{
    effect.GetHost().Problems().Report(Problem::BadCallbackArgument, what);
    return PF_Err_BAD_CALLBACK_PARAM;
}

// The live checkout behind a path handle of this effect, or null (reported).
PathCheckout* FindCheckout(Effect& effect, PF_PathOutlinePtr path, const char* callback)
{
    auto* checkout = reinterpret_cast<PathCheckout*>(path);
    std::lock_guard<std::mutex> lock(RecordMutex());
    // The set is asked first: only a pointer found there may be dereferenced for mEffect. A live
    // path of another effect is refused as well.
    if (Checkouts().count(checkout) == 0 || checkout->mEffect != &effect) {
        effect.GetHost().Problems().Report(Problem::BadCallbackArgument,
                                           std::string(callback) + " with a path that is not checked out");
        return nullptr;
    }
    return checkout;
}

PF_Err NumPaths(PF_ProgPtr ref, int32_t* count)
{
    Effect* effect = EnterEffectCallback(ref, "num_paths", nullptr);
    if (effect == nullptr || count == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *count = effect->Masks().Count();
    return PF_Err_NONE;
}

PF_Err PathInfo(PF_ProgPtr ref, int32_t index, PF_PathID* id)
{
    Effect* effect = EnterEffectCallback(ref, "path_info", nullptr);
    if (effect == nullptr || id == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *id = 0;
    // The result is already 0 here, so both error returns below leave the caller with identifier
    // 0.
    const HostMask* mask = effect->Masks().At(index);
    if (mask == nullptr) {
        return PF_Err_INVALID_INDEX;
    }
    if (mask->mErrors.mPathInfo != 0) {
        return mask->mErrors.mPathInfo;
    }
    *id = mask->mId;
    return PF_Err_NONE;
}

// An unknown identifier (a path parameter set to no mask) checks out no path.
PF_Err CheckoutPath(PF_ProgPtr ref, PF_PathID id, int32_t time, int32_t step, uint32_t scale,
                    PF_PathOutlinePtr* path)
{
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "checkout_path", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (path == nullptr || scale == 0) {
        return BadArgument(*effect, "checkout_path without a path pointer or with time scale 0");
    }
    *path = nullptr;
    // The request is recorded before the mask is looked up, so it can be read back even when the
    // identifier is unknown or the checkout fails.
    MaskRequests& requests = effect->Masks().Requests();
    requests.mCheckoutTime = time;
    requests.mCheckoutStep = step;
    requests.mCheckoutScale = scale;
    requests.mCheckoutId = id;
    const HostMask* mask = effect->Masks().Find(id);
    // Success with a null path: no record is made and nothing is counted, so there is nothing to
    // check in.
    if (mask == nullptr || mask->mNullCheckout) {
        return PF_Err_NONE;
    }
    if (mask->mErrors.mCheckout != 0) {
        return mask->mErrors.mCheckout;
    }
    const double seconds = Seconds(time, scale);
    // The record is owned by the set from the insert below until CheckinPath deletes it.
    auto* checkout = new PathCheckout{effect, id, mask->ShapeAt(seconds), mask->SegmentsAt(seconds), mask->mErrors};
    {
        std::lock_guard<std::mutex> lock(RecordMutex());
        Checkouts().insert(checkout);
    }
    CountCheckout(frame, +1);
    *path = reinterpret_cast<PF_PathOutlinePtr>(checkout);
    return PF_Err_NONE;
}

// A path is checked in under the identifier it was checked out with.
PF_Err CheckinPath(PF_ProgPtr ref, PF_PathID id, PF_Boolean, PF_PathOutlinePtr path)
{
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "checkin_path", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    PathCheckout* checkout = FindCheckout(*effect, path, "checkin_path");
    if (checkout == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // A wrong identifier leaves the record live and uncounted, so the path can still be checked in
    // under the right one.
    if (checkout->mId != id) {
        effect->GetHost().Problems().Report(Problem::BadCheckin, "checkin_path of path " + std::to_string(checkout->mId) +
                                                                     " under identifier " + std::to_string(id));
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Read before the record is deleted. The error is returned only after the check-in has been
    // carried out, so the handle is dead even when the call reports a failure.
    const A_Err error = checkout->mErrors.mCheckin;
    {
        std::lock_guard<std::mutex> lock(RecordMutex());
        Checkouts().erase(checkout);
    }
    delete checkout;
    CountCheckout(frame, -1);
    return error;
}

// The answer is written even when the mask's set error is returned with it; PathNumSegments does
// the same.
PF_Err PathIsOpen(PF_ProgPtr ref, PF_PathOutlinePtr path, PF_Boolean* open)
{
    Effect* effect = EnterEffectCallback(ref, "path_is_open", nullptr);
    PathCheckout* checkout = effect != nullptr ? FindCheckout(*effect, path, "path_is_open") : nullptr;
    if (checkout == nullptr || open == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *open = checkout->mShape.mOpen ? 1 : 0;
    return checkout->mErrors.mIsOpen;
}

PF_Err PathNumSegments(PF_ProgPtr ref, PF_PathOutlinePtr path, int32_t* count)
{
    Effect* effect = EnterEffectCallback(ref, "path_num_segments", nullptr);
    PathCheckout* checkout = effect != nullptr ? FindCheckout(*effect, path, "path_num_segments") : nullptr;
    if (checkout == nullptr || count == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *count = checkout->mSegments;
    return checkout->mErrors.mSegments;
}

// Vertices 0 to the segment count; the ones past the last read round the shape again, so a
// closed shape's vertex n is its vertex 0.
PF_Err PathVertexInfo(PF_ProgPtr ref, PF_PathOutlinePtr path, int32_t index, PF_PathVertex* vertex)
{
    Effect* effect = EnterEffectCallback(ref, "path_vertex_info", nullptr);
    PathCheckout* checkout = effect != nullptr ? FindCheckout(*effect, path, "path_vertex_info") : nullptr;
    if (checkout == nullptr || vertex == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const std::vector<PF_PathVertex>& vertices = checkout->mShape.mVertices;
    // The index may equal the segment count. With 4 vertices and 4 segments, index 4 is accepted
    // and 4 % 4 gives vertex 0, while index 5 is refused. The empty check also keeps the modulo
    // below from dividing by zero.
    if (index < 0 || index > checkout->mSegments || vertices.empty()) {
        return PF_Err_INVALID_INDEX;
    }
    // The set error starts at a chosen vertex: with mVertexErrorFrom 2, vertices 0 and 1 are still
    // read and 2 onwards fail.
    if (checkout->mErrors.mVertex != 0 && index >= checkout->mErrors.mVertexErrorFrom) {
        return checkout->mErrors.mVertex;
    }
    *vertex = vertices[static_cast<size_t>(index) % vertices.size()];
    return PF_Err_NONE;
}

// The effect behind a layer handle of the mask suite; scene layers answer with none.
Effect* MaskLayer(AEGP_LayerH layer, const char* callback, CommandFrame** frame, bool* scene)
{
    *scene = false;
    // Both a scene layer and a bad handle end in a null effect, so scene is what lets the callers
    // tell them apart.
    if (SceneLayer* sceneLayer = SceneLayer::Find(layer)) {
        *scene = true;
        *frame = ThreadGate::Enter(callback, &sceneLayer->GetHost());
        return nullptr;
    }
    return EnterEffectCallback(layer, callback, frame);
}

A_Err GetLayerNumMasks(AEGP_LayerH layer, int32_t* count)
{
    CommandFrame* frame = nullptr;
    bool scene = false;
    Effect* effect = MaskLayer(layer, "AEGP_GetLayerNumMasks", &frame, &scene);
    // A null effect is an error only for a handle that is no scene layer; a scene layer goes on
    // and answers 0 masks.
    if ((effect == nullptr && !scene) || count == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *count = effect != nullptr ? effect->Masks().Count() : 0;
    return PF_Err_NONE;
}

A_Err GetLayerMaskByIndex(AEGP_LayerH layer, int32_t index, AEGP_MaskRefH* result)
{
    CommandFrame* frame = nullptr;
    bool scene = false;
    Effect* effect = MaskLayer(layer, "AEGP_GetLayerMaskByIndex", &frame, &scene);
    if ((effect == nullptr && !scene) || result == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *result = nullptr;
    // A scene layer yields no mask here, so every index on it is answered with
    // PF_Err_INVALID_INDEX.
    const HostMask* mask = effect != nullptr ? effect->Masks().At(index) : nullptr;
    if (mask == nullptr) {
        return PF_Err_INVALID_INDEX;
    }
    if (mask->mErrors.mMaskRef != 0) {
        return mask->mErrors.mMaskRef;
    }
    // Every call makes a new reference, even for the same mask, and each has to be disposed of
    // separately.
    auto* ref = new MaskRef{effect, mask->mId};
    {
        std::lock_guard<std::mutex> lock(RecordMutex());
        MaskRefs().insert(ref);
    }
    CountCheckout(frame, +1);
    *result = reinterpret_cast<AEGP_MaskRefH>(ref);
    return PF_Err_NONE;
}

A_Err DisposeMask(AEGP_MaskRefH mask)
{
    CommandFrame* frame = ThreadGate::Enter("AEGP_DisposeMask", nullptr);
    auto* ref = reinterpret_cast<MaskRef*>(mask);
    {
        std::lock_guard<std::mutex> lock(RecordMutex());
        // The erase is both the check and the removal, under one lock, so of two disposals of the
        // same handle only one reaches the delete. An unknown pointer is never dereferenced.
        if (MaskRefs().erase(ref) == 0) {
            Host::ReportToAllLive(Problem::BadCallbackArgument, "AEGP_DisposeMask with a mask that is not live");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
    }
    delete ref;
    CountCheckout(frame, -1);
    return PF_Err_NONE;
}

// The live effect behind a recorded pointer and its mask, or null when either is gone.
HostMask* LiveMask(Effect* effect, PF_PathID id)
{
    Effect* live = Host::FindEffect(effect);
    return live != nullptr ? live->Masks().Find(id) : nullptr;
}

} // namespace

// Copies the record's contents out under the lock, so the caller keeps no pointer into a record
// that may be disposed of. On failure the outputs are left untouched. Whether the effect still
// exists is not checked here; LiveMask does that for the two functions below.
bool FindMaskRef(AEGP_MaskRefH mask, const char* callback, Effect** effect, PF_PathID* id)
{
    ThreadGate::Enter(callback, nullptr);
    auto* ref = reinterpret_cast<MaskRef*>(mask);
    std::lock_guard<std::mutex> lock(RecordMutex());
    if (MaskRefs().count(ref) == 0) {
        Host::ReportToAllLive(Problem::BadCallbackArgument, std::string(callback) + " with a mask that is not live");
        return false;
    }
    *effect = ref->mEffect;
    *id = ref->mId;
    return true;
}

A_Err MaskStreamError(Effect* effect, PF_PathID id)
{
    const HostMask* mask = LiveMask(effect, id);
    return mask != nullptr ? mask->mErrors.mStream : PF_Err_NONE;
}

A_Err MaskExpansionValue(Effect* effect, PF_PathID id, AEGP_LTimeMode mode, const A_Time& time,
                         AEGP_StreamVal& value)
{
    value = AEGP_StreamVal{};
    HostMask* mask = LiveMask(effect, id);
    if (mask == nullptr) {
        return PF_Err_INVALID_INDEX;
    }
    // The effect may be dereferenced from here on, because LiveMask has just found it. The request
    // is recorded even if the set error is returned next.
    MaskRequests& requests = effect->Masks().Requests();
    requests.mValueTime = time;
    requests.mValueMode = mode;
    if (mask->mErrors.mValue != 0) {
        return mask->mErrors.mValue;
    }
    double seconds = Seconds(time.value, time.scale);
    // Masks are evaluated in layer time. Composition time 48 at scale 24 is 2.0 s; with a layer
    // offset of 12 at time scale 24, the mask is read at 1.5 s.
    if (mode == AEGP_LTimeMode_CompTime) {
        seconds -= Seconds(effect->Settings().mLayerOffset, effect->Settings().mTimeScale);
    }
    value.one_d = mask->ExpansionAt(seconds);
    return PF_Err_NONE;
}

// The table is filled by position, so the functions must stay in the order of the suite's members.
// It is static, so the pointer handed out stays valid; the two suites below work the same way.
const PF_PathQuerySuite1* PathQuerySuite()
{
    static const PF_PathQuerySuite1 sSuite = {NumPaths, PathInfo, CheckoutPath, CheckinPath};
    return &sSuite;
}

const PF_PathDataSuite1* PathDataSuite()
{
    static const PF_PathDataSuite1 sSuite = {PathIsOpen, PathNumSegments, PathVertexInfo};
    return &sSuite;
}

const AEGP_MaskSuite4* MaskSuite()
{
    static const AEGP_MaskSuite4 sSuite = {GetLayerNumMasks, GetLayerMaskByIndex, DisposeMask};
    return &sSuite;
}

// Counts over the whole process, not for one effect or host, since the record set is shared.
int64_t LivePathCheckouts()
{
    std::lock_guard<std::mutex> lock(RecordMutex());
    return static_cast<int64_t>(Checkouts().size());
}

int64_t LiveMaskRefs()
{
    std::lock_guard<std::mutex> lock(RecordMutex());
    return static_cast<int64_t>(MaskRefs().size());
}

} // namespace testhost
