/*
 * Builds the parameter records a module sees for one command. The constructor asks the effect's
 * parameters for each value at the command's time, fills in the layer records and points a
 * null-terminated array at them. The destructor hands the worlds rendered on the way back to the
 * host's allocator, so the array has to outlive the command, and the effect has to outlive the
 * array.
 */
#include "testhost/ParamArray.h"

#include <cstring>

#include "testhost/Host.h"
#include "testhost/LayerWorlds.h"

namespace testhost {

namespace {

bool CarriesPixels(PF_Cmd cmd)
{
    return cmd == PF_Cmd_FRAME_SETUP || cmd == PF_Cmd_RENDER || cmd == PF_Cmd_FRAME_SETDOWN;
}

// Commands in which the module may change values and flag them.
bool ReportsChanges(PF_Cmd cmd)
{
    return cmd == PF_Cmd_USER_CHANGED_PARAM || cmd == PF_Cmd_UPDATE_PARAMS_UI ||
           cmd == PF_Cmd_EVENT || cmd == PF_Cmd_DO_DIALOG;
}

} // namespace

ParamArray::ParamArray(Effect& effect, PF_Cmd cmd, int32_t time) : mEffect(effect)
{
    const int count = effect.Params().Count();
    mRecords.resize(static_cast<std::size_t>(count));
    // Both vectors get their final size before an address is taken; growing mRecords later would
    // leave mPointers dangling.
    mPointers.assign(static_cast<std::size_t>(count) + 1, nullptr);
    Host& host = effect.GetHost();
    for (int i = 0; i < count; ++i) {
        PF_ParamDef& record = mRecords[static_cast<std::size_t>(i)];
        // The arbitrary-data command gets its records without asking the module again.
        record = cmd == PF_Cmd_ARBITRARY_CALLBACK ? effect.Params().KeyValueAt(i, time)
                                                  : effect.Params().ValueAt(i, time);
        if (ReportsChanges(cmd)) {
            // Cleared beforehand, so a flag found set afterwards was raised during this command.
            record.uu.change_flags = PF_ChangeFlag_NONE;
        }
        if (record.param_type == PF_Param_LAYER) {
            // The memset below wipes the whole layer union, so the declared default is carried
            // around it.
            const int32_t dephault = record.u.ld.dephault;
            std::memset(&record.u.ld, 0, sizeof record.u.ld);
            if (auto layer = effect.Params().Layer(i)) {
                if (i == 0 && CarriesPixels(cmd) &&
                    MakeLayerWorld(host.Worlds(), host.Profile().mWorldFormat, *layer, time,
                                   {0, 0, layer->mWidth, layer->mHeight},
                                   &record.u.ld) == PF_Err_NONE) {
                    // Noted only on success, so the destructor releases just what was rendered
                    // here.
                    mHostWorlds.push_back(record.u.ld.data);
                } else {
                    record.u.ld.reserved0 = const_cast<LayerSource*>(layer.get());
                }
            }
            record.u.ld.dephault = dephault;
        }
        mPointers[static_cast<std::size_t>(i)] = &record;
    }
}

ParamArray::~ParamArray()
{
    WorldAllocator& worlds = mEffect.GetHost().Worlds();
    for (void* data : mHostWorlds) {
        // Release by the data pointer: the module may have overwritten the record itself.
        PF_LayerDef world{};
        world.data = data;
        worlds.Release(&world);
    }
}

} // namespace testhost
