// The composition around the effects: scene layers above the effects' layers, their streams
// by time, transforms through parent chains (a cycle is an error), the effect's layer offset
// in time conversions, and the camera and light suites offered by default.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "testhost/Scene.h"
#include "testhost/Suites.h"

namespace testhost_test {
namespace {

// The handler fills this in during the command, and the test checks it afterwards. The start
// values stand for "not answered": the error fields begin at 0 although the test expects errors
// there, and the types begin at 9, so a call that writes nothing shows up.
struct SceneAnswers {
    int32_t mCount = 0;
    AEGP_ObjectType mTypes[3] = {9, 9, 9};
    double mIntensity[2] = {0, 0};
    A_Err mEffectLayerStream = 0;
    A_Err mUnknownStream = 0;
    A_Err mKeysOfLayerStream = 0;
    A_Matrix4 mChild{};
    A_Err mCycle = 0;
    A_Time mComp{};
    A_Time mBack{};
    AEGP_LightType mLight = 9;
    AEGP_CameraType mCamera = 9;
};

struct SuiteName {
    const char* name;
    int32_t version;
};
// These are the six suites the handler acquires. It releases them by walking this list, so a suite
// acquired there needs an entry here to stay balanced.
constexpr SuiteName kSuites[] = {{kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1},
                                 {kAEGPLayerSuite, kAEGPLayerSuiteVersion11},
                                 {kAEGPStreamSuite, kAEGPStreamSuiteVersion4},
                                 {kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2},
                                 {kAEGPLightSuite, kAEGPLightSuiteVersion2},
                                 {kAEGPCameraSuite, kAEGPCameraSuiteVersion2}};

// T must be the table type that belongs to this name and version, because the cast from void*
// checks nothing. The result stays null if the host does not fill in the pointer.
template <typename T>
const T* Acquire(Call& c, const char* name, int32_t version)
{
    const void* table = nullptr;
    c.mIn->pica_basicP->AcquireSuite(name, version, &table);
    return static_cast<const T*>(table);
}

TEST(SceneSuites, LayersStreamsTransformsAndTimes)
{
    HostFixture fixture;
    fixture.mHost.SetRequireBalancedSuites(true);
    testhost::Scene& scene = fixture.mHost.GetScene();
    testhost::SceneLayer& light = scene.AddLayer(AEGP_ObjectType_LIGHT, "Key");
    light.mLightType = AEGP_LightType_SPOT;
    // Without a time this sets a plain value; the next call adds 40 from second 2.0 on. The stream
    // holds its value between the two and does not blend.
    light.SetNumber(AEGP_LayerStream_INTENSITY, 10.0);
    light.SetNumber(AEGP_LayerStream_INTENSITY, 40.0, 2.0);
    // Parents are named by scene index, and layer 1 is only added below. The link therefore has to
    // be looked up when a transform is asked for, not when it is set.
    light.mParent = 1;
    testhost::SceneLayer& rig = scene.AddLayer(AEGP_ObjectType_CAMERA, "Rig");
    A_Matrix4 moved = testhost::IdentityMatrix();
    // Row 3 of the matrix carries the translation, so this moves the rig by 7 along x. The light
    // sets no transform of its own and should end up with the same 7 in world space.
    moved.mat[3][0] = 7.0;
    rig.SetLocal(moved);
    testhost::SceneLayer& loop = scene.AddLayer(AEGP_ObjectType_AV, "Loop");
    fixture.mEffect->Settings().mTimeScale = 10;
    // With a time scale of 10, an offset of 5 units is 5 / 10 = 0.5 seconds.
    fixture.mEffect->Settings().mLayerOffset = 5; // half a second

    SceneAnswers a;
    // The command serves only as a way into the module: suites can be called from here with a
    // valid effect reference. The handler captures by reference, so the answers and the scene
    // layer must outlive the dispatch below.
    fixture.mModule.On(PF_Cmd_UPDATE_PARAMS_UI, [&](Call& c) -> PF_Err {
        const auto* pf = Acquire<AEGP_PFInterfaceSuite1>(c, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
        const auto* layers = Acquire<AEGP_LayerSuite11>(c, kAEGPLayerSuite, kAEGPLayerSuiteVersion11);
        const auto* streams = Acquire<AEGP_StreamSuite4>(c, kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
        const auto* keys = Acquire<AEGP_KeyframeSuite2>(c, kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2);
        const auto* lights = Acquire<AEGP_LightSuite2>(c, kAEGPLightSuite, kAEGPLightSuiteVersion2);
        const auto* cameras = Acquire<AEGP_CameraSuite2>(c, kAEGPCameraSuite, kAEGPCameraSuiteVersion2);
        AEGP_LayerH own = nullptr;
        // The suites are reached step by step: the effect gives its layer, the layer its
        // composition, and the composition its layers by index.
        pf->AEGP_GetEffectLayer(c.mIn->effect_ref, &own);
        AEGP_CompH comp = nullptr;
        layers->AEGP_GetLayerParentComp(own, &comp);
        layers->AEGP_GetCompNumLayers(comp, &a.mCount);
        AEGP_LayerH at[4] = {};
        for (int32_t i = 0; i < 4; ++i) {
            layers->AEGP_GetCompLayerByIndex(comp, i, &at[i]);
        }
        // Indexes 0 and 1 are the light and the camera, and 3 is the effect's own layer, behind
        // the three scene layers. Index 2 is left out here and used for the cycle further down.
        const int32_t typed[3] = {0, 1, 3};
        for (int32_t i = 0; i < 3; ++i) {
            layers->AEGP_GetLayerObjectType(at[typed[i]], &a.mTypes[i]);
        }
        lights->AEGP_GetLightType(at[0], &a.mLight);
        cameras->AEGP_GetCameraType(at[1], &a.mCamera);

        for (int i = 0; i < 2; ++i) {
            AEGP_StreamRefH stream = nullptr;
            streams->AEGP_GetNewLayerStream(1, at[0], AEGP_LayerStream_INTENSITY, &stream);
            // The times are 19/10 = 1.9 and 20/10 = 2.0 seconds, just before the change and
            // exactly on it. They must read 10 and 40.
            const A_Time time{i == 0 ? 19 : 20, 10};
            AEGP_StreamValue value{};
            streams->AEGP_GetNewStreamValue(1, stream, AEGP_LTimeMode_CompTime, &time, 0, &value);
            a.mIntensity[i] = value.val.one_d;
            streams->AEGP_DisposeStreamValue(&value);
            // The key-frame suite refuses streams of layers, and the host notes the call as a
            // problem. It is made in one pass only, which keeps the expected total at 1.
            if (i == 1) {
                int32_t count = 0;
                a.mKeysOfLayerStream = keys->AEGP_GetStreamNumKFs(stream, &count);
            }
            streams->AEGP_DisposeStream(stream);
        }
        AEGP_StreamRefH none = nullptr;
        // Both requests have to fail: the first because the effect's own layer offers no such
        // stream, the second because of the stream selector 5. Neither hands out a stream, so
        // there is nothing to dispose of.
        a.mEffectLayerStream = streams->AEGP_GetNewLayerStream(1, at[3], AEGP_LayerStream_POSITION, &none);
        a.mUnknownStream = streams->AEGP_GetNewLayerStream(1, at[0], 5, &none);

        const A_Time zero{0, 10};
        layers->AEGP_GetLayerToWorldXform(at[0], &zero, &a.mChild);
        // Index 2 is this layer itself, the shortest possible cycle. Following parents without a
        // check would never end, so the transform call must return an error.
        loop.mParent = 2; // itself
        A_Matrix4 ignored{};
        a.mCycle = layers->AEGP_GetLayerToWorldXform(at[2], &zero, &ignored);

        // Effect time 10 plus the offset 5 gives composition time 15, and converting 15 back to
        // layer time takes the offset off again and gives 10.
        pf->AEGP_ConvertEffectToCompTime(c.mIn->effect_ref, 10, 10, &a.mComp);
        layers->AEGP_ConvertCompToLayerTime(own, &a.mComp, &a.mBack);
        for (const auto& [name, version] : kSuites) {
            c.mIn->pica_basicP->ReleaseSuite(name, version);
        }
        return PF_Err_NONE;
    });
    // The handler runs inside this call, so every answer is filled in once it returns.
    testhost::Dispatcher(*fixture.mEffect).UpdateParamsUI();
    EXPECT_EQ(a.mCount, 4);
    EXPECT_EQ(a.mTypes[0], AEGP_ObjectType_LIGHT);
    EXPECT_EQ(a.mTypes[1], AEGP_ObjectType_CAMERA);
    EXPECT_EQ(a.mTypes[2], AEGP_ObjectType_AV) << "the effect's layer comes after the scene's";
    EXPECT_EQ(a.mLight, AEGP_LightType_SPOT);
    EXPECT_EQ(a.mCamera, AEGP_CameraType_PERSPECTIVE);
    EXPECT_EQ(a.mIntensity[0], 10.0);
    EXPECT_EQ(a.mIntensity[1], 40.0);
    EXPECT_EQ(a.mKeysOfLayerStream, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(a.mEffectLayerStream, PF_Err_INVALID_INDEX);
    EXPECT_EQ(a.mUnknownStream, PF_Err_INVALID_INDEX);
    EXPECT_EQ(a.mChild.mat[3][0], 7.0) << "the parent's transform follows the layer's";
    EXPECT_EQ(a.mCycle, PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(a.mComp.value, 15);
    EXPECT_EQ(a.mBack.value, 10);
    // Both intensity streams were disposed of, and the refused requests must not have left one
    // behind.
    EXPECT_EQ(testhost::LiveStreams(), 0);
    // The key-frame call with a layer stream is the one problem the host saw.
    EXPECT_EQ(fixture.mHost.Problems().Total(), 1u) << fixture.mHost.Problems().Describe();
}

} // namespace
} // namespace testhost_test
