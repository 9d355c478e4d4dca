/* Image worlds (PF_LayerDef): the input and output layers of a render, checked-out layer
   parameters and worlds the host allocates for the module. */
#ifndef AESDK_PF_WORLD_H
#define AESDK_PF_WORLD_H

#include "aesdk/pf_types.h"

AESDK_EXTERN_C_BEGIN

/* World flags. A float world never carries DEEP; a 16-bit world always does. */
enum {
    PF_WorldFlag_NONE = 0,
    PF_WorldFlag_DEEP = 0x1,
    PF_WorldFlag_WRITEABLE = 0x2 /* ours */
};

/* The pixel format of a world, stated by whoever fills the record, so no reader has to infer
   the depth from the row padding or the DEEP flag. INVALID marks a record nobody filled. */
typedef int32_t PF_PixelFormat;
enum {
    PF_PixelFormat_INVALID = 0,
    PF_PixelFormat_ARGB32 = 1,  /* PF_Pixel,      white 255 */
    PF_PixelFormat_ARGB64 = 2,  /* PF_Pixel16,    white 32768 */
    PF_PixelFormat_ARGB128 = 3  /* PF_PixelFloat, white 1.0 */
};

typedef struct PF_LayerDef {
    void* reserved0; /* non-null when the record refers to a layer; first member by contract */
    void* reserved1;
    PF_WorldFlags world_flags;
    PF_PixelFormat pixel_format;
    void* data; /* row 0 is the top row; null when no layer is chosen */
    int32_t rowbytes;
    int32_t width;
    int32_t height;
    PF_LRect extent_hint;
    void* platform_ref;
    int32_t reserved_long1; /* a VDS host marks a used layer with a value >= 0 */
    PF_RationalScale pix_aspect_ratio;
    int32_t dephault; /* layer parameters: -1 the effect's own layer, 0 none, n layer n */
} PF_LayerDef;
typedef PF_LayerDef PF_EffectWorld;

/* Bytes per pixel of a format, 0 for INVALID or an unknown value. */
static inline int32_t PF_PixelFormatBytes(PF_PixelFormat format)
{
    switch (format) {
    case PF_PixelFormat_ARGB32: return 4;
    case PF_PixelFormat_ARGB64: return 8;
    case PF_PixelFormat_ARGB128: return 16;
    default: return 0;
    }
}

AESDK_STATIC_ASSERT(offsetof(PF_LayerDef, reserved0) == 0, "reserved0 opens a world record");

AESDK_EXTERN_C_END

#endif
