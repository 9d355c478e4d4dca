/* Composition services (AEGP suites): the effect's layer, its composition, cameras, lights,
   masks, parameter streams and their key frames. */
#ifndef AESDK_AEGP_H
#define AESDK_AEGP_H

#include "aesdk/pf_types.h"

AESDK_EXTERN_C_BEGIN

typedef int32_t A_Err;
typedef int32_t AEGP_PluginID;
typedef uint8_t A_Boolean;
typedef struct AEGP_LayerOpaque* AEGP_LayerH;
typedef struct AEGP_CompOpaque* AEGP_CompH;
typedef struct AEGP_ItemOpaque* AEGP_ItemH;
typedef struct AEGP_EffectOpaque* AEGP_EffectRefH;
typedef struct AEGP_StreamOpaque* AEGP_StreamRefH;
typedef struct AEGP_MaskOpaque* AEGP_MaskRefH;
typedef int32_t AEGP_KeyframeIndex;

#define AEGP_PLUGIN_ID_NONE (-1)
#define AEGP_MAX_LAYER_NAME_SIZE 64

typedef struct A_Time {
    int32_t value;
    uint32_t scale;
} A_Time;

/* Row-major; points are row vectors, the translation is the last row. */
typedef struct A_Matrix4 {
    double mat[4][4];
} A_Matrix4;

typedef struct AEGP_TwoDVal {
    double x;
    double y;
} AEGP_TwoDVal;

typedef struct AEGP_ThreeDVal {
    double x;
    double y;
    double z;
} AEGP_ThreeDVal;

/* Channels 0...1. */
typedef struct AEGP_ColorVal {
    double alpha;
    double red;
    double green;
    double blue;
} AEGP_ColorVal;

typedef union AEGP_StreamVal {
    double one_d;
    AEGP_TwoDVal two_d;
    AEGP_ThreeDVal three_d;
    AEGP_ColorVal color;
    int32_t layer_id; /* a layer parameter's chosen layer, 0 none */
    int32_t mask_id;
} AEGP_StreamVal;

typedef struct AEGP_StreamValue {
    AEGP_StreamRefH streamH;
    AEGP_StreamVal val;
} AEGP_StreamValue;

typedef int32_t AEGP_LTimeMode;
enum {
    AEGP_LTimeMode_LayerTime = 0,
    AEGP_LTimeMode_CompTime = 1
};

typedef int32_t AEGP_LayerFlags;
enum {
    AEGP_LayerFlag_NONE = 0,
    AEGP_LayerFlag_VIDEO_ACTIVE = 0x1, /* ours */
    AEGP_LayerFlag_ADJUSTMENT_LAYER = 0x200
};

typedef int32_t AEGP_ObjectType;
enum {
    AEGP_ObjectType_NONE = -1,
    AEGP_ObjectType_AV = 0,
    AEGP_ObjectType_LIGHT = 1,
    AEGP_ObjectType_CAMERA = 2
};

typedef int32_t AEGP_CameraType;
enum {
    AEGP_CameraType_NONE = -1,
    AEGP_CameraType_PERSPECTIVE = 0,
    AEGP_CameraType_ORTHOGRAPHIC = 1
};

typedef int32_t AEGP_LightType;
enum {
    AEGP_LightType_NONE = -1,
    AEGP_LightType_PARALLEL = 0,
    AEGP_LightType_SPOT = 1,
    AEGP_LightType_POINT = 2,
    AEGP_LightType_AMBIENT = 3
};

/* Layer streams. */
typedef int32_t AEGP_LayerStream;
enum {
    AEGP_LayerStream_ANCHORPOINT = 0, /* point of interest of cameras and lights */
    AEGP_LayerStream_POSITION = 1,
    AEGP_LayerStream_ZOOM = 11,
    AEGP_LayerStream_DEPTH_OF_FIELD = 12,
    AEGP_LayerStream_FOCUS_DISTANCE = 13,
    AEGP_LayerStream_APERTURE = 14,
    AEGP_LayerStream_BLUR_LEVEL = 15,
    AEGP_LayerStream_INTENSITY = 16, /* percent */
    AEGP_LayerStream_COLOR = 17,
    AEGP_LayerStream_CONE_ANGLE = 18,
    AEGP_LayerStream_CONE_FEATHER = 19,
    AEGP_LayerStream_SHADOW_DARKNESS = 20,
    AEGP_LayerStream_SHADOW_DIFFUSION = 21,
    AEGP_LayerStream_CASTS_SHADOWS = 28
};

typedef int32_t AEGP_MaskStream;
enum { AEGP_MaskStream_EXPANSION = 403 };

typedef int32_t AEGP_KeyframeInterpolationType;
enum {
    AEGP_KeyInterp_NONE = 0,
    AEGP_KeyInterp_LINEAR = 1,
    AEGP_KeyInterp_BEZIER = 2,
    AEGP_KeyInterp_HOLD = 3
};

typedef int32_t AEGP_KeyframeFlags;
enum {
    AEGP_KeyframeFlag_NONE = 0,
    AEGP_KeyframeFlag_TEMPORAL_CONTINUOUS = 0x1,
    AEGP_KeyframeFlag_TEMPORAL_AUTOBEZIER = 0x2,
    AEGP_KeyframeFlag_SPATIAL_CONTINUOUS = 0x4,
    AEGP_KeyframeFlag_SPATIAL_AUTOBEZIER = 0x8,
    AEGP_KeyframeFlag_ROVING = 0x10
};

typedef struct AEGP_KeyframeEase {
    double speed;
    double influence;
} AEGP_KeyframeEase;

typedef struct AEGP_UtilitySuite5 {
    A_Err (*ReportInfo)(AEGP_PluginID plugin_id, const char* info);
    A_Err (*GetDriverSpecVersion)(int16_t* major, int16_t* minor);
    A_Err (*StartQuietErrors)(void* error_state);
    A_Err (*EndQuietErrors)(A_Boolean report, void* error_state);
    A_Err (*GetLastErrorMessage)(int32_t buffer_size, char* buffer, A_Err* error);
    A_Err (*StartUndoGroup)(const char* name);
    A_Err (*EndUndoGroup)(void);
    /* The eighth function of the table. */
    A_Err (*RegisterWithAEGP)(void* global_refcon, const char* plugin_name,
                              AEGP_PluginID* plugin_id);
} AEGP_UtilitySuite5;
#define kAEGPUtilitySuite "AEGP Utility Suite"
#define kAEGPUtilitySuiteVersion5 5

typedef struct AEGP_PFInterfaceSuite1 {
    A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layer);
    A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID plugin_id, PF_ProgPtr effect_ref,
                                        AEGP_EffectRefH* effect);
    A_Err (*AEGP_ConvertEffectToCompTime)(PF_ProgPtr effect_ref, int32_t what_time,
                                          uint32_t time_scale, A_Time* comp_time);
    /* *camera is null when the composition has no camera at that time. */
    A_Err (*AEGP_GetEffectCamera)(PF_ProgPtr effect_ref, const A_Time* comp_time,
                                  AEGP_LayerH* camera);
} AEGP_PFInterfaceSuite1;
#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion1 1

/* One table serves both versions the suite asks for. */
typedef struct AEGP_LayerSuite11 {
    A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH comp, int32_t* count);
    A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH comp, int32_t index, AEGP_LayerH* layer);
    A_Err (*AEGP_GetLayerName)(AEGP_PluginID plugin_id, AEGP_LayerH layer,
                               char name[AEGP_MAX_LAYER_NAME_SIZE]);
    A_Err (*AEGP_GetLayerFlags)(AEGP_LayerH layer, AEGP_LayerFlags* flags);
    A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layer, AEGP_CompH* comp);
    A_Err (*AEGP_GetLayerObjectType)(AEGP_LayerH layer, AEGP_ObjectType* type);
    A_Err (*AEGP_GetLayerParent)(AEGP_LayerH layer, AEGP_LayerH* parent);
    A_Err (*AEGP_GetLayerToWorldXform)(AEGP_LayerH layer, const A_Time* comp_time,
                                       A_Matrix4* transform);
    A_Err (*AEGP_GetLayerDuration)(AEGP_LayerH layer, AEGP_LTimeMode mode, A_Time* duration);
    A_Err (*AEGP_GetLayerInPoint)(AEGP_LayerH layer, AEGP_LTimeMode mode, A_Time* in_point);
    A_Err (*AEGP_GetLayerOffset)(AEGP_LayerH layer, A_Time* offset);
    A_Err (*AEGP_ConvertCompToLayerTime)(AEGP_LayerH layer, const A_Time* comp_time,
                                         A_Time* layer_time);
    A_Err (*AEGP_GetLayerCurrentTime)(AEGP_LayerH layer, AEGP_LTimeMode mode, A_Time* time);
    A_Err (*AEGP_GetLayerID)(AEGP_LayerH layer, int32_t* id);
} AEGP_LayerSuite11;
typedef AEGP_LayerSuite11 AEGP_LayerSuite5;
#define kAEGPLayerSuite "AEGP Layer Suite"
#define kAEGPLayerSuiteVersion11 11
#define kAEGPLayerSuiteVersion5 5

typedef struct AEGP_StreamSuite4 {
    A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID plugin_id, AEGP_LayerH layer,
                                    AEGP_LayerStream which, AEGP_StreamRefH* stream);
    A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect, int32_t* count);
    A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID plugin_id, AEGP_EffectRefH effect,
                                            PF_ParamIndex index, AEGP_StreamRefH* stream);
    A_Err (*AEGP_GetNewMaskStream)(AEGP_PluginID plugin_id, AEGP_MaskRefH mask,
                                   AEGP_MaskStream which, AEGP_StreamRefH* stream);
    A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH stream);
    A_Err (*AEGP_GetNewStreamValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream,
                                    AEGP_LTimeMode mode, const A_Time* time,
                                    A_Boolean pre_expression, AEGP_StreamValue* value);
    A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue* value);
    A_Err (*AEGP_CanVaryOverTime)(AEGP_StreamRefH stream, A_Boolean* can_vary);
    A_Err (*AEGP_IsStreamTimevarying)(AEGP_StreamRefH stream, A_Boolean* varies);
} AEGP_StreamSuite4;
typedef AEGP_StreamSuite4 AEGP_StreamSuite8;
#define kAEGPStreamSuite "AEGP Stream Suite"
#define kAEGPStreamSuiteVersion4 4
#define kAEGPStreamSuiteVersion8 8

typedef struct AEGP_KeyframeSuite2 {
    /* -1 when the stream has no key-frame data. */
    A_Err (*AEGP_GetStreamNumKFs)(AEGP_StreamRefH stream, int32_t* count);
    A_Err (*AEGP_GetKeyframeTime)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                  AEGP_LTimeMode mode, A_Time* time);
    A_Err (*AEGP_InsertKeyframe)(AEGP_StreamRefH stream, AEGP_LTimeMode mode,
                                 const A_Time* time, AEGP_KeyframeIndex* index);
    A_Err (*AEGP_DeleteKeyframe)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index);
    A_Err (*AEGP_GetNewKeyframeValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream,
                                      AEGP_KeyframeIndex index, AEGP_StreamValue* value);
    A_Err (*AEGP_SetKeyframeValue)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                   const AEGP_StreamValue* value);
    A_Err (*AEGP_GetStreamTemporalDimensionality)(AEGP_StreamRefH stream, int16_t* dimensions);
    A_Err (*AEGP_GetKeyframeTemporalEase)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                          int32_t dimension, AEGP_KeyframeEase* in_ease,
                                          AEGP_KeyframeEase* out_ease);
    A_Err (*AEGP_SetKeyframeTemporalEase)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                          int32_t dimension, const AEGP_KeyframeEase* in_ease,
                                          const AEGP_KeyframeEase* out_ease);
    A_Err (*AEGP_GetNewKeyframeSpatialTangents)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream,
                                                AEGP_KeyframeIndex index,
                                                AEGP_StreamValue* in_tangent,
                                                AEGP_StreamValue* out_tangent);
    A_Err (*AEGP_SetKeyframeSpatialTangents)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                             const AEGP_StreamValue* in_tangent,
                                             const AEGP_StreamValue* out_tangent);
    A_Err (*AEGP_GetKeyframeFlags)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                   AEGP_KeyframeFlags* flags);
    A_Err (*AEGP_SetKeyframeFlag)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                  AEGP_KeyframeFlags flag, A_Boolean value);
    A_Err (*AEGP_GetKeyframeInterpolation)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                           AEGP_KeyframeInterpolationType* in_interp,
                                           AEGP_KeyframeInterpolationType* out_interp);
    A_Err (*AEGP_SetKeyframeInterpolation)(AEGP_StreamRefH stream, AEGP_KeyframeIndex index,
                                           AEGP_KeyframeInterpolationType in_interp,
                                           AEGP_KeyframeInterpolationType out_interp);
} AEGP_KeyframeSuite2;
typedef AEGP_KeyframeSuite2 AEGP_KeyframeSuite1;
#define kAEGPKeyframeSuite "AEGP Keyframe Suite"
#define kAEGPKeyframeSuiteVersion2 2
#define kAEGPKeyframeSuiteVersion1 1

typedef struct AEGP_EffectSuite1 {
    A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect);
} AEGP_EffectSuite1;
#define kAEGPEffectSuite "AEGP Effect Suite"
#define kAEGPEffectSuiteVersion1 1

typedef struct AEGP_CameraSuite2 {
    A_Err (*AEGP_GetCameraType)(AEGP_LayerH camera, AEGP_CameraType* type);
} AEGP_CameraSuite2;
#define kAEGPCameraSuite "AEGP Camera Suite"
#define kAEGPCameraSuiteVersion2 2

typedef struct AEGP_LightSuite2 {
    A_Err (*AEGP_GetLightType)(AEGP_LayerH light, AEGP_LightType* type);
} AEGP_LightSuite2;
#define kAEGPLightSuite "AEGP Light Suite"
#define kAEGPLightSuiteVersion2 2

typedef struct AEGP_CompSuite14 {
    A_Err (*AEGP_GetItemFromComp)(AEGP_CompH comp, AEGP_ItemH* item);
} AEGP_CompSuite14;
#define kAEGPCompSuite "AEGP Comp Suite"
#define kAEGPCompSuiteVersion14 14

typedef struct AEGP_ItemSuite11 {
    A_Err (*AEGP_GetItemDuration)(AEGP_ItemH item, A_Time* duration);
} AEGP_ItemSuite11;
#define kAEGPItemSuite "AEGP Item Suite"
#define kAEGPItemSuiteVersion11 11

typedef struct AEGP_MaskSuite4 {
    A_Err (*AEGP_GetLayerNumMasks)(AEGP_LayerH layer, int32_t* count);
    A_Err (*AEGP_GetLayerMaskByIndex)(AEGP_LayerH layer, int32_t index, AEGP_MaskRefH* mask);
    A_Err (*AEGP_DisposeMask)(AEGP_MaskRefH mask);
} AEGP_MaskSuite4;
#define kAEGPMaskSuite "AEGP Layer Mask Suite"
#define kAEGPMaskSuiteVersion4 4

AESDK_STATIC_ASSERT(sizeof(A_Matrix4) == 128, "A_Matrix4 is 4x4 doubles");
AESDK_STATIC_ASSERT(offsetof(AEGP_UtilitySuite5, RegisterWithAEGP) == 7 * sizeof(void*),
                    "RegisterWithAEGP is the eighth function");

AESDK_EXTERN_C_END

#endif
