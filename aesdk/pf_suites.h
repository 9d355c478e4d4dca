/* Effect suites acquired through the basic suite: parameter UI utilities, custom UI drawing,
   application services and the layer's paths. */
#ifndef AESDK_PF_SUITES_H
#define AESDK_PF_SUITES_H

#include "aesdk/drawbot.h"
#include "aesdk/pf_event.h"
#include "aesdk/pf_param.h"

AESDK_EXTERN_C_BEGIN

/* A snapshot of the parameter values; only the host reads it. */
typedef struct PF_State {
    uint64_t words[4];
} PF_State;

/* Index asking PF_HasParamChanged about any parameter. */
#define PF_ParamIndex_CHECK_ALL (-3)

typedef struct PF_ParamUtilsSuite1 {
    /* Applies ui_flags and name of the record to the parameter at index. */
    PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex index,
                               const PF_ParamDef* param);
    PF_Err (*PF_GetCurrentState)(PF_ProgPtr effect_ref, PF_State* state);
    PF_Err (*PF_HasParamChanged)(PF_ProgPtr effect_ref, const PF_State* state,
                                 PF_ParamIndex index, PF_Boolean* changed);
} PF_ParamUtilsSuite1;
#define kPFParamUtilsSuite "PF Param Utils Suite"
#define kPFParamUtilsSuiteVersion 2

typedef struct PF_EffectCustomUISuite1 {
    PF_Err (*PF_GetDrawingReference)(PF_ContextH context, DRAWBOT_DrawRef* draw);
} PF_EffectCustomUISuite1;
#define kPFEffectCustomUISuite "PF Effect Custom UI Suite"
#define kPFEffectCustomUISuiteVersion1 1

/* Application colours in 16 bits per channel, full scale 65535. */
typedef struct PF_App_Color {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
} PF_App_Color;

typedef struct PF_AppSuite6 {
    PF_Err (*PF_AppGetBgColor)(PF_App_Color* colour);
    /* A non-zero answer means the user cancelled; *result is then unchanged. */
    PF_Err (*PF_AppColorPickerDialog)(const char* title, const PF_PixelFloat* sample,
                                      PF_Boolean working_space_to_monitor,
                                      PF_PixelFloat* result);
    PF_Err (*PF_InvalidateRect)(PF_ContextH context, const PF_LRect* rect);
} PF_AppSuite6;
#define kPFAppSuite "PF AE App Suite"
#define kPFAppSuiteVersion6 6

/* Paths (masks) of the effect's layer. */
typedef struct PF_PathOutline* PF_PathOutlinePtr;

typedef struct PF_PathVertex {
    double x; /* absolute layer coordinates */
    double y;
    double tan_in_x;
    double tan_in_y;
    double tan_out_x;
    double tan_out_y;
} PF_PathVertex;

typedef struct PF_PathQuerySuite1 {
    PF_Err (*num_paths)(PF_ProgPtr effect_ref, int32_t* count);
    PF_Err (*path_info)(PF_ProgPtr effect_ref, int32_t index, PF_PathID* path_id);
    PF_Err (*checkout_path)(PF_ProgPtr effect_ref, PF_PathID path_id, int32_t what_time,
                            int32_t time_step, uint32_t time_scale, PF_PathOutlinePtr* path);
    PF_Err (*checkin_path)(PF_ProgPtr effect_ref, PF_PathID path_id, PF_Boolean changed,
                           PF_PathOutlinePtr path);
} PF_PathQuerySuite1;
#define kPFPathQuerySuite "PF Path Query Suite"
#define kPFPathQuerySuiteVersion1 1

typedef struct PF_PathDataSuite1 {
    PF_Err (*path_is_open)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, PF_Boolean* open);
    PF_Err (*path_num_segments)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, int32_t* count);
    PF_Err (*path_vertex_info)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, int32_t index,
                               PF_PathVertex* vertex);
} PF_PathDataSuite1;
#define kPFPathDataSuite "PF Path Data Suite"
#define kPFPathDataSuiteVersion1 1

/* Probed for existence only; never offered by default. */
#define kVDSAppSuite "VDS App Suite"
#define kVDSAppSuiteVersion1 1
#define kDLKeyframeSuite "DL Keyframe Suite"
#define kDLKeyframeSuiteVersion1 1

AESDK_EXTERN_C_END

#endif
