/* Parameter records (PF_ParamDef): declared by the module with add_param, passed to every
   command as the parameter array, and filled by checkout_param for other times. */
#ifndef AESDK_PF_PARAM_H
#define AESDK_PF_PARAM_H

#include "aesdk/pf_world.h"

AESDK_EXTERN_C_BEGIN

typedef PF_Handle PF_ArbitraryH;
typedef uint32_t PF_PathID;

/* Fixed-point slider: every value 16.16. */
typedef struct PF_FixedSliderDef {
    PF_Fixed value;
    PF_Fixed valid_min;
    PF_Fixed valid_max;
    PF_Fixed slider_min;
    PF_Fixed slider_max;
    PF_Fixed dephault;
    int16_t precision;     /* digits after the point */
    int16_t display_flags; /* PF_ValueDisplayFlag_... */
    char value_str[PF_MAX_NAME_LEN];
    char value_desc[PF_MAX_NAME_LEN];
} PF_FixedSliderDef;

typedef struct PF_FloatSliderDef {
    double value;
    double valid_min;
    double valid_max;
    double slider_min;
    double slider_max;
    double dephault;
    int16_t precision;
    int16_t display_flags;
    int32_t reserved;
} PF_FloatSliderDef;

/* Angle in 16.16 degrees. */
typedef struct PF_AngleDef {
    PF_Fixed value;
    PF_Fixed dephault;
} PF_AngleDef;

/* Check box and button: value 0 or 1, nameptr the label (may be null). */
typedef struct PF_CheckBoxDef {
    int32_t value;
    int32_t dephault;
    const char* nameptr;
} PF_CheckBoxDef;
typedef PF_CheckBoxDef PF_ButtonDef;

typedef struct PF_ColorDef {
    PF_Pixel value;
    PF_Pixel dephault;
} PF_ColorDef;

/* Point: values in 16.16 layer pixels, defaults in 16.16 percent of the layer. */
typedef struct PF_PointDef {
    PF_Fixed x_value;
    PF_Fixed y_value;
    PF_Fixed x_dephault;
    PF_Fixed y_dephault;
    PF_Boolean restrict_bounds;
} PF_PointDef;

/* Popup: value and default are 1-based; namesptr holds the items separated by '|' and must
   stay valid as long as the parameter exists. */
typedef struct PF_PopupDef {
    int32_t value;
    int16_t num_choices;
    int16_t dephault;
    const char* namesptr;
} PF_PopupDef;

typedef struct PF_PathDef {
    PF_PathID path_id; /* 0 when no path is chosen */
    int32_t dephault;  /* 1-based mask index, 0 none */
} PF_PathDef;

/* Arbitrary data: the host owns the value handles and drives them through the arbitrary
   callback command. */
typedef struct PF_ArbitraryDef {
    int16_t id;
    int16_t pad;
    PF_ArbitraryH dephault;
    PF_ArbitraryH value;
    void* refcon;
} PF_ArbitraryDef;

typedef union PF_ParamDefUnion {
    PF_LayerDef ld;
    PF_FixedSliderDef fd;
    PF_FloatSliderDef fs_d;
    PF_AngleDef ad;
    PF_CheckBoxDef bd;
    PF_ButtonDef button_d;
    PF_ColorDef cd;
    PF_PointDef td;
    PF_PopupDef pd;
    PF_PathDef path_d;
    PF_ArbitraryDef arb_d;
} PF_ParamDefUnion;

typedef struct PF_ParamDef {
    union {
        int32_t id;           /* the identifier the host keeps in projects (add_param) */
        int32_t change_flags; /* PF_ChangeFlag_... (USER_CHANGED_PARAM, UPDATE_PARAMS_UI) */
    } uu;
    PF_ParamUIFlags ui_flags;
    int16_t ui_width;
    int16_t ui_height;
    PF_ParamType param_type;
    char name[PF_MAX_NAME_LEN];
    PF_ParamFlags flags;
    int32_t reserved;
    PF_ParamDefUnion u;
} PF_ParamDef;

typedef PF_ParamDef** PF_ParamList;

/* Layouts the suite reads without naming the field. */
AESDK_STATIC_ASSERT(offsetof(PF_ParamDef, param_type) == 12, "param_type at byte 12");
AESDK_STATIC_ASSERT(offsetof(PF_ParamDef, u) == offsetof(PF_ParamDef, u.ld.reserved0),
                    "the layer union opens with reserved0");
AESDK_STATIC_ASSERT(sizeof(((PF_ParamDef*)0)->name) == 32, "parameter names hold 31 characters");

AESDK_EXTERN_C_END

#endif
