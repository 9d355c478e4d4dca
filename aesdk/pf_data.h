/* The per-command records (PF_InData from the host, PF_OutData answered by the module) and
   the module's entry points. */
#ifndef AESDK_PF_DATA_H
#define AESDK_PF_DATA_H

#include "aesdk/pf_callbacks.h"

AESDK_EXTERN_C_BEGIN

struct SPBasicSuite;

/* Host application identifiers (PF_InData.appl_id). */
#define PF_APPL_ID_AFTER_EFFECTS AESDK_FOURCC('F', 'X', 'T', 'C')
#define PF_APPL_ID_PREMIERE AESDK_FOURCC('P', 'r', 'M', 'r')
#define PF_APPL_ID_FINAL_CUT AESDK_FOURCC('K', 'e', 'y', 'G')
#define PF_APPL_ID_MOTION AESDK_FOURCC('M', 'O', 'L', 'O')
#define PF_APPL_ID_MOTION_ALT AESDK_FOURCC('M', 'O', 'T', 'N')
#define PF_APPL_ID_COMBUSTION AESDK_FOURCC('C', 'b', 's', 't')
#define PF_APPL_ID_TVQ AESDK_FOURCC('T', 'V', 'Q', 'h')
#define PF_APPL_ID_AVID AESDK_FOURCC('A', 'V', 'X', '0')
#define PF_APPL_ID_OFX AESDK_FOURCC('O', 'F', 'X', '1')
#define PF_APPL_ID_844 AESDK_FOURCC('8', '4', '4', 'x')

typedef struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    PF_Quality quality; /* 0 draft, non-zero high */
    PF_SpecVersion version;
    int32_t serial_num;
    uint32_t appl_id;
    int32_t num_params;
    int32_t current_time; /* host time units: seconds = time / time_scale */
    int32_t time_step;
    int32_t total_time;
    int32_t local_time_step;
    uint32_t time_scale;
    PF_Field field;
    PF_Fixed shutter_angle;
    PF_Fixed shutter_phase;
    int32_t width; /* the layer's size */
    int32_t height;
    PF_LRect extent_hint;
    int32_t output_origin_x;
    int32_t output_origin_y;
    PF_RationalScale downsample_x;
    PF_RationalScale downsample_y;
    PF_RationalScale pixel_aspect_ratio;
    PF_InFlags in_flags;
    int32_t pre_effect_source_origin_x;
    int32_t pre_effect_source_origin_y;
    PF_Handle global_data;
    PF_Handle sequence_data;
    PF_Handle frame_data;
    struct SPBasicSuite* pica_basicP;
} PF_InData;

typedef struct PF_OutData {
    uint32_t my_version;
    char name[PF_MAX_NAME_LEN];
    PF_Handle global_data;
    int32_t num_params; /* low 16 bits of the parameter count */
    PF_Handle sequence_data;
    uint32_t flat_sdata_size; /* flat size of sequence data, for API major versions up to 11 */
    PF_Handle frame_data;
    int32_t width; /* answered by FRAME_SETUP */
    int32_t height;
    PF_Point origin;
    PF_OutFlags out_flags;
    PF_OutFlags2 out_flags2;
    char return_msg[PF_MAX_RETURN_MSG_LEN]; /* C string shown by the host */
} PF_OutData;

/* Extra record of USER_CHANGED_PARAM: which parameter the user changed. */
typedef struct PF_UserChangedParamExtra {
    PF_ParamIndex param_index;
} PF_UserChangedParamExtra;

/* Exported entry points of a module. */
#define PF_ENTRY_MULTIFILTER "AEMultifilterEntry"
#define PF_ENTRY_MAIN "AEmain"
#define PF_ENTRY_MAIN_ALIAS "main"

typedef PF_Err (*PF_MultiFilterEntryFunc)(uint32_t filter_id, PF_Cmd cmd, PF_InData* in_data,
                                          PF_OutData* out_data, PF_ParamDef* params[],
                                          PF_LayerDef* output, void* extra);
typedef PF_Err (*PF_EntryFunc)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                               PF_ParamDef* params[], PF_LayerDef* output, void* extra);
/* Dynamic-flags query of a filter's callbacks table (QUERY_DYNAMIC_FLAGS). */
typedef PF_Err (*PF_DynamicFlagsFunc)(PF_InData* in_data, PF_OutData* out_data);

AESDK_STATIC_ASSERT(sizeof(((PF_OutData*)0)->return_msg) == 256, "return_msg is 256 bytes");

AESDK_EXTERN_C_END

#endif
