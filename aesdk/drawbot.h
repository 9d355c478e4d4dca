/* Drawing suites of custom user interfaces: a draw event hands the module a drawing
   reference; from it come a supplier (pens, brushes, fonts, images, paths) and a surface. */
#ifndef AESDK_DRAWBOT_H
#define AESDK_DRAWBOT_H

#include "aesdk/pf_types.h"

AESDK_EXTERN_C_BEGIN

typedef struct DRAWBOT_DrawOpaque* DRAWBOT_DrawRef;
typedef struct DRAWBOT_SupplierOpaque* DRAWBOT_SupplierRef;
typedef struct DRAWBOT_SurfaceOpaque* DRAWBOT_SurfaceRef;
/* Pens, brushes, fonts, images and paths: all released with ReleaseObject. */
typedef struct DRAWBOT_ObjectOpaque* DRAWBOT_ObjectRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PenRef;
typedef DRAWBOT_ObjectRef DRAWBOT_BrushRef;
typedef DRAWBOT_ObjectRef DRAWBOT_FontRef;
typedef DRAWBOT_ObjectRef DRAWBOT_ImageRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PathRef;

typedef struct DRAWBOT_ColorRGBA {
    float red;
    float green;
    float blue;
    float alpha;
} DRAWBOT_ColorRGBA;

typedef struct DRAWBOT_PointF32 {
    float x;
    float y;
} DRAWBOT_PointF32;

typedef struct DRAWBOT_RectF32 {
    float left;
    float top;
    float width;
    float height;
} DRAWBOT_RectF32;

typedef int32_t DRAWBOT_PixelLayout;
enum {
    kDRAWBOT_PixelLayout_24RGB = 0,          /* ours */
    kDRAWBOT_PixelLayout_24BGR = 1,
    kDRAWBOT_PixelLayout_32RGB = 2,          /* ours */
    kDRAWBOT_PixelLayout_32BGR = 3,          /* ours */
    kDRAWBOT_PixelLayout_32ARGB_Straight = 4,
    kDRAWBOT_PixelLayout_32ARGB_Premul = 5,  /* ours */
    kDRAWBOT_PixelLayout_32BGRA_Straight = 6
};

typedef int32_t DRAWBOT_FillType;
enum {
    kDRAWBOT_FillType_EvenOdd = 0, /* ours */
    kDRAWBOT_FillType_Winding = 1
};

typedef int32_t DRAWBOT_TextAlignment;
enum { kDRAWBOT_TextAlignment_Left = 0 };

typedef int32_t DRAWBOT_TextTruncation;
enum { kDRAWBOT_TextTruncation_None = 0 };

typedef uint16_t DRAWBOT_UTF16Char;

typedef struct DRAWBOT_DrawSuite1 {
    PF_Err (*GetSupplier)(DRAWBOT_DrawRef draw, DRAWBOT_SupplierRef* supplier);
    PF_Err (*GetSurface)(DRAWBOT_DrawRef draw, DRAWBOT_SurfaceRef* surface);
} DRAWBOT_DrawSuite1;

typedef struct DRAWBOT_SupplierSuite1 {
    PF_Err (*NewPen)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour, float size,
                     DRAWBOT_PenRef* pen);
    PF_Err (*NewBrush)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour,
                       DRAWBOT_BrushRef* brush);
    PF_Err (*GetDefaultFontSize)(DRAWBOT_SupplierRef supplier, float* size);
    PF_Err (*NewDefaultFont)(DRAWBOT_SupplierRef supplier, float size, DRAWBOT_FontRef* font);
    PF_Err (*NewImageFromBuffer)(DRAWBOT_SupplierRef supplier, int32_t width, int32_t height,
                                 int32_t row_bytes, DRAWBOT_PixelLayout layout,
                                 const void* data, DRAWBOT_ImageRef* image);
    PF_Err (*NewPath)(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path);
    PF_Err (*ReleaseObject)(DRAWBOT_ObjectRef object);
} DRAWBOT_SupplierSuite1;

typedef struct DRAWBOT_SurfaceSuite1 {
    PF_Err (*PaintRect)(DRAWBOT_SurfaceRef surface, const DRAWBOT_ColorRGBA* colour,
                        const DRAWBOT_RectF32* rect);
    PF_Err (*FillPath)(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path,
                       DRAWBOT_FillType fill_type);
    PF_Err (*StrokePath)(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path);
    PF_Err (*DrawString)(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_FontRef font,
                         const DRAWBOT_UTF16Char* text, const DRAWBOT_PointF32* origin,
                         DRAWBOT_TextAlignment alignment, DRAWBOT_TextTruncation truncation,
                         float truncation_width);
    PF_Err (*DrawImage)(DRAWBOT_SurfaceRef surface, DRAWBOT_ImageRef image,
                        const DRAWBOT_PointF32* origin, float opacity);
} DRAWBOT_SurfaceSuite1;

typedef struct DRAWBOT_PathSuite1 {
    PF_Err (*MoveTo)(DRAWBOT_PathRef path, float x, float y);
    PF_Err (*LineTo)(DRAWBOT_PathRef path, float x, float y);
    /* Angles in degrees. */
    PF_Err (*AddArc)(DRAWBOT_PathRef path, const DRAWBOT_PointF32* centre, float radius,
                     float start_angle, float sweep);
    PF_Err (*Close)(DRAWBOT_PathRef path);
} DRAWBOT_PathSuite1;

#define kDRAWBOT_DrawSuite "DRAWBOT Draw Suite"
#define kDRAWBOT_DrawSuite_Version1 1
#define kDRAWBOT_SupplierSuite "DRAWBOT Supplier Suite"
#define kDRAWBOT_SupplierSuite_Version1 1
#define kDRAWBOT_SurfaceSuite "DRAWBOT Surface Suite"
#define kDRAWBOT_SurfaceSuite_Version1 1
#define kDRAWBOT_PathSuite "DRAWBOT Path Suite"
#define kDRAWBOT_PathSuite_Version1 1

AESDK_EXTERN_C_END

#endif
