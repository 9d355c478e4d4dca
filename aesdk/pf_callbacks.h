/* Host callbacks the module calls during a command: the interact callbacks carried in
   PF_InData.inter and the utility callbacks at PF_InData.utils. Any utility callback may be
   null; the module then falls back on its own handles and worlds. */
#ifndef AESDK_PF_CALLBACKS_H
#define AESDK_PF_CALLBACKS_H

#include "aesdk/pf_param.h"

AESDK_EXTERN_C_BEGIN

/* Custom user interface registration (register_ui). */
enum {
    PF_CustomEFlag_NONE = 0,
    PF_CustomEFlag_COMP = 0x1,
    PF_CustomEFlag_LAYER = 0x2,
    PF_CustomEFlag_EFFECT = 0x4
};

typedef struct PF_CustomUIInfo {
    int32_t events; /* PF_CustomEFlag_... */
    int32_t comp_ui_width;
    int32_t comp_ui_height;
    int32_t layer_ui_width;
    int32_t layer_ui_height;
    int32_t preview_ui_width;
    int32_t preview_ui_height;
    int32_t reserved;
} PF_CustomUIInfo;

/* Audio of a layer parameter. */
typedef struct PF_LayerAudioRecord* PF_LayerAudio;
typedef void* PF_SndSamplePtr;
enum {
    PF_UNSIGNED_PCM = 0, /* ours */
    PF_SIGNED_PCM = 1,   /* ours */
    PF_SIGNED_FLOAT = 2  /* ours */
};

typedef struct PF_InteractCallbacks {
    PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, int32_t what_time,
                             int32_t time_step, uint32_t time_scale, PF_ParamDef* param);
    PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
    /* index -1 appends; the host copies the record (and the strings it points to). */
    PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def);
    /* Non-zero: the user stopped the command. */
    PF_Err (*abort)(PF_ProgPtr effect_ref);
    PF_Err (*progress)(PF_ProgPtr effect_ref, int32_t current, int32_t total);
    PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* info);
    PF_Err (*checkout_layer_audio)(PF_ProgPtr effect_ref, PF_ParamIndex index, int32_t start_time,
                                   int32_t duration, uint32_t time_scale, PF_UFixed rate,
                                   int32_t bytes_per_sample, int32_t num_channels,
                                   int32_t format, PF_LayerAudio* audio);
    PF_Err (*checkin_layer_audio)(PF_ProgPtr effect_ref, PF_LayerAudio audio);
    PF_Err (*get_audio_data)(PF_ProgPtr effect_ref, PF_LayerAudio audio, PF_SndSamplePtr* data,
                             int32_t* num_samples, PF_UFixed* rate, int32_t* bytes_per_sample,
                             int32_t* num_channels, int32_t* format);
} PF_InteractCallbacks;

/* new_world flags; ours. Without DEEP or FLOAT the world has 8-bit pixels. */
typedef int32_t PF_NewWorldFlags;
enum {
    PF_NewWorldFlag_NONE = 0,
    PF_NewWorldFlag_CLEAR_PIXELS = 0x1,
    PF_NewWorldFlag_DEEP_PIXELS = 0x2,
    PF_NewWorldFlag_FLOAT_PIXELS = 0x4
};

typedef struct PF_ANSICallbacks {
    /* Formats at most PF_MAX_RETURN_MSG_LEN bytes including the terminator. */
    int (*sprintf)(char* buffer, const char* format, ...);
} PF_ANSICallbacks;

typedef struct PF_UtilCallbacks {
    PF_Handle (*host_new_handle)(uint64_t size);
    void* (*host_lock_handle)(PF_Handle handle);
    void (*host_unlock_handle)(PF_Handle handle);
    void (*host_dispose_handle)(PF_Handle handle);
    uint64_t (*host_get_handle_size)(PF_Handle handle);
    /* Resizes an unlocked handle in place of the caller's; the handle may move. */
    PF_Err (*host_resize_handle)(uint64_t new_size, PF_Handle* handle);
    PF_Err (*new_world)(PF_ProgPtr effect_ref, int32_t width, int32_t height,
                        PF_NewWorldFlags flags, PF_LayerDef* world);
    PF_Err (*dispose_world)(PF_ProgPtr effect_ref, PF_LayerDef* world);
    PF_ANSICallbacks ansi;
} PF_UtilCallbacks;

AESDK_EXTERN_C_END

#endif
