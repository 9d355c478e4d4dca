/* Smart rendering: the records of SMART_PRE_RENDER (what the module needs and will produce)
   and SMART_RENDER (pixels of what it asked for). */
#ifndef AESDK_PF_SMART_H
#define AESDK_PF_SMART_H

#include "aesdk/pf_world.h"

AESDK_EXTERN_C_BEGIN

enum {
    PF_RenderOutputFlag_NONE = 0,
    PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS = 0x1
};

typedef struct PF_RenderRequest {
    PF_LRect rect; /* empty: a probe that asks only for the extents */
    PF_Field field;
    uint32_t channel_mask;
    PF_Boolean preserve_rgb_of_zero_alpha;
    uint8_t unused[3];
    int32_t reserved[4]; /* copied through unchanged */
} PF_RenderRequest;

typedef struct PF_CheckoutResult {
    PF_LRect result_rect;
    PF_LRect max_result_rect;
    int32_t ref_width;
    int32_t ref_height;
    int32_t reserved[4];
} PF_CheckoutResult;

typedef void (*PF_DeletePreRenderDataFunc)(void* pre_render_data);

typedef struct PF_PreRenderInput {
    PF_RenderRequest output_request;
    int32_t bitdepth; /* 8, 16 or 32 */
    int32_t reserved;
} PF_PreRenderInput;

typedef struct PF_PreRenderOutput {
    PF_LRect result_rect;
    PF_LRect max_result_rect;
    int32_t flags; /* PF_RenderOutputFlag_... */
    int32_t reserved;
    void* pre_render_data; /* freed by the host through delete_pre_render_data_func */
    PF_DeletePreRenderDataFunc delete_pre_render_data_func;
} PF_PreRenderOutput;

typedef struct PF_PreRenderCallbacks {
    PF_Err (*checkout_layer)(PF_ProgPtr effect_ref, PF_ParamIndex index, int32_t checkout_id,
                             const PF_RenderRequest* request, int32_t what_time,
                             int32_t time_step, uint32_t time_scale, PF_CheckoutResult* result);
} PF_PreRenderCallbacks;

typedef struct PF_PreRenderExtra {
    PF_PreRenderInput* input;
    PF_PreRenderOutput* output;
    PF_PreRenderCallbacks* cb;
} PF_PreRenderExtra;

typedef struct PF_SmartRenderInput {
    void* pre_render_data;
    int32_t bitdepth;
    int32_t reserved;
} PF_SmartRenderInput;

typedef struct PF_SmartRenderCallbacks {
    /* The pixels of an earlier checkout_layer; null world when that checkout found no layer. */
    PF_Err (*checkout_layer_pixels)(PF_ProgPtr effect_ref, int32_t checkout_id,
                                    PF_LayerDef** pixels);
    /* Releasing early is optional: the host releases every layer after the render. */
    PF_Err (*checkin_layer_pixels)(PF_ProgPtr effect_ref, int32_t checkout_id);
    PF_Err (*checkout_output)(PF_ProgPtr effect_ref, PF_LayerDef** output);
} PF_SmartRenderCallbacks;

typedef struct PF_SmartRenderExtra {
    PF_SmartRenderInput* input;
    PF_SmartRenderCallbacks* cb;
} PF_SmartRenderExtra;

AESDK_EXTERN_C_END

#endif
