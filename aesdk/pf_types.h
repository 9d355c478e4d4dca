/* Scalar types, geometry, pixels, commands, error codes and flags of the effect host
   interface. Values marked "ours" are this project's own choice: host and module share this
   header, so any distinct value serves. */
#ifndef AESDK_PF_TYPES_H
#define AESDK_PF_TYPES_H

#include "aesdk/aesdk_config.h"

AESDK_EXTERN_C_BEGIN

typedef int32_t PF_Err;
typedef int32_t PF_Cmd;
typedef int32_t PF_Fixed;   /* 16.16 signed */
typedef uint32_t PF_UFixed; /* 16.16 unsigned */
typedef int32_t PF_ParamIndex;
typedef int32_t PF_ParamType;
typedef int32_t PF_ParamFlags;
typedef int32_t PF_ParamUIFlags;
typedef int32_t PF_OutFlags;
typedef int32_t PF_OutFlags2;
typedef int32_t PF_InFlags;
typedef int32_t PF_WorldFlags;
typedef int32_t PF_Quality;
typedef int32_t PF_Field;
typedef uint8_t PF_Boolean;
typedef char** PF_Handle;

/* The effect instance a call belongs to; only the host looks inside. */
typedef struct PF_EffectInstance* PF_ProgPtr;

#define PF_FIXED_ONE 0x10000
#define PF_MAX_NAME_LEN 32       /* parameter names: 31 characters and the terminator */
#define PF_MAX_RETURN_MSG_LEN 256

typedef struct PF_SpecVersion {
    int16_t major;
    int16_t minor;
} PF_SpecVersion;

typedef struct PF_RationalScale {
    int32_t num;
    uint32_t den;
} PF_RationalScale;

typedef struct PF_LRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} PF_LRect;

typedef struct PF_Point {
    int32_t h;
    int32_t v;
} PF_Point;

typedef struct PF_FixedPoint {
    PF_Fixed x;
    PF_Fixed y;
} PF_FixedPoint;

/* Pixels: alpha first, straight (not premultiplied) colour, in all three depths. */
typedef struct PF_Pixel {
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
} PF_Pixel;
typedef PF_Pixel PF_Pixel8;

typedef struct PF_Pixel16 {
    uint16_t alpha;
    uint16_t red;
    uint16_t green;
    uint16_t blue;
} PF_Pixel16;

typedef struct PF_PixelFloat {
    float alpha;
    float red;
    float green;
    float blue;
} PF_PixelFloat;

#define PF_MAX_CHAN8 255
#define PF_MAX_CHAN16 32768

/* Commands. */
enum {
    PF_Cmd_VERSION_QUERY = -1, /* private: answers the preset format version */
    PF_Cmd_ABOUT = 0,
    PF_Cmd_GLOBAL_SETUP = 1,
    PF_Cmd_GLOBAL_SETDOWN = 3,
    PF_Cmd_PARAMS_SETUP = 4,
    PF_Cmd_SEQUENCE_SETUP = 5,
    PF_Cmd_SEQUENCE_RESETUP = 6,
    PF_Cmd_SEQUENCE_FLATTEN = 7,
    PF_Cmd_SEQUENCE_SETDOWN = 8,
    PF_Cmd_DO_DIALOG = 9,
    PF_Cmd_FRAME_SETUP = 10,
    PF_Cmd_RENDER = 11,
    PF_Cmd_FRAME_SETDOWN = 12,
    PF_Cmd_USER_CHANGED_PARAM = 13,
    PF_Cmd_UPDATE_PARAMS_UI = 14,
    PF_Cmd_EVENT = 15,
    PF_Cmd_QUERY_DYNAMIC_FLAGS = 18,
    PF_Cmd_ARBITRARY_CALLBACK = 22,
    PF_Cmd_SMART_PRE_RENDER = 23,
    PF_Cmd_SMART_RENDER = 24,
    PF_Cmd_PRIVATE_1000 = 1000 /* private: answered with PF_Err_PRIVATE_COMMAND */
};

/* Error codes. */
enum {
    PF_Err_NONE = 0,
    PF_Err_OUT_OF_MEMORY = 4,
    PF_Err_INTERNAL_STRUCT_DAMAGED = 512,
    PF_Err_INVALID_INDEX = 513,
    PF_Err_PRIVATE_COMMAND = 514,
    PF_Err_INVALID_CALLBACK = 515,
    PF_Err_BAD_CALLBACK_PARAM = 516,
    PF_Interrupt_CANCEL = 517,
    PF_Err_NOT_IMPLEMENTED = 519 /* ours: a host callback the host does not offer */
};

/* Out flags (PF_OutData.out_flags). */
enum {
    PF_OutFlag_NONE = 0,
    PF_OutFlag_WIDE_TIME_INPUT = 0x2,
    PF_OutFlag_NON_PARAM_VARY = 0x4,
    PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING = 0x10,
    PF_OutFlag_SEND_DO_DIALOG = 0x80,
    PF_OutFlag_DISPLAY_ERROR_MESSAGE = 0x100,
    PF_OutFlag_I_EXPAND_BUFFER = 0x200,
    PF_OutFlag_CUSTOM_UI = 0x8000,
    PF_OutFlag_REFRESH_UI = 0x20000,
    PF_OutFlag_I_USE_SHUTTER_ANGLE = 0x80000,
    PF_OutFlag_I_USE_AUDIO = 0x100000,
    PF_OutFlag_I_AM_OBSOLETE = 0x200000,
    PF_OutFlag_FORCE_RERENDER = 0x400000,
    PF_OutFlag_SEND_UPDATE_PARAMS_UI = 0x4000000
};

/* Out flags 2 (PF_OutData.out_flags2, read by hosts of API major version 12 and later). */
enum {
    PF_OutFlag2_NONE = 0,
    PF_OutFlag2_I_USE_3D_LIGHTS = 0x4,
    PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG = 0x8,
    PF_OutFlag2_REVEALS_ZERO_ALPHA = 0x80,
    PF_OutFlag2_SUPPORTS_SMART_RENDER = 0x400,
    PF_OutFlag2_FLOAT_COLOR_AWARE = 0x1000,
    PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER = 0x8000
};

/* In flags (PF_InData.in_flags); ours. */
enum {
    PF_InFlag_NONE = 0,
    PF_InFlag_PROJECT_IS_RENDER_ONLY = 0x1
};

enum {
    PF_Quality_LO = 0,
    PF_Quality_HI = 1
};

enum {
    PF_Field_FRAME = 0,
    PF_Field_UPPER = 1,
    PF_Field_LOWER = 2
};

/* Parameter types. */
enum {
    PF_Param_RESERVED = -1,
    PF_Param_LAYER = 0,
    PF_Param_SLIDER = 1, /* integer slider: declared by nobody */
    PF_Param_FIX_SLIDER = 2,
    PF_Param_ANGLE = 3,
    PF_Param_CHECKBOX = 4,
    PF_Param_COLOR = 5,
    PF_Param_POINT = 6,
    PF_Param_POPUP = 7,
    PF_Param_CUSTOM = 8, /* valid for hosts of API major version 11 and earlier */
    PF_Param_NO_DATA = 9,
    PF_Param_FLOAT_SLIDER = 10, /* valid for hosts of API major version 12 and later */
    PF_Param_ARBITRARY_DATA = 11,
    PF_Param_PATH = 12,
    PF_Param_GROUP_START = 13,
    PF_Param_GROUP_END = 14,
    PF_Param_BUTTON = 15,
    PF_Param_LAST_VALID = 15
};

/* Parameter flags (PF_ParamDef.flags). */
enum {
    PF_ParamFlag_NONE = 0,
    PF_ParamFlag_CANNOT_TIME_VARY = 0x02,
    PF_ParamFlag_CANNOT_INTERP = 0x04,
    PF_ParamFlag_START_COLLAPSED = 0x20,
    PF_ParamFlag_COLLAPSE_TWIRLY = 0x20,
    PF_ParamFlag_SUPERVISE = 0x40,
    PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS = 0x80
};

/* Parameter UI flags (PF_ParamDef.ui_flags). */
enum {
    PF_PUI_NONE = 0,
    PF_PUI_TOPIC = 0x1,    /* ours */
    PF_PUI_CONTROL = 0x2,  /* ours: the parameter draws a custom control */
    PF_PUI_INVISIBLE = 0x8,
    PF_PUI_DISABLED = 0x20
};

/* Change flags (PF_ParamDef.uu.change_flags). */
enum {
    PF_ChangeFlag_NONE = 0,
    PF_ChangeFlag_CHANGED_VALUE = 0x1
};

/* Fixed-slider display flags. */
enum {
    PF_ValueDisplayFlag_NONE = 0,
    PF_ValueDisplayFlag_PERCENT = 0x1,
    PF_ValueDisplayFlag_PIXEL = 0x2 /* ours */
};

AESDK_STATIC_ASSERT(sizeof(PF_Pixel) == 4 && offsetof(PF_Pixel, alpha) == 0,
                    "8-bit pixel: four bytes, alpha first");
AESDK_STATIC_ASSERT(sizeof(PF_Pixel16) == 8 && offsetof(PF_Pixel16, alpha) == 0,
                    "16-bit pixel: four 16-bit channels, alpha first");
AESDK_STATIC_ASSERT(sizeof(PF_PixelFloat) == 16 && offsetof(PF_PixelFloat, alpha) == 0,
                    "float pixel: four floats, alpha first");
AESDK_STATIC_ASSERT(sizeof(PF_LRect) == 16, "PF_LRect is four 32-bit values");
AESDK_STATIC_ASSERT(sizeof(PF_FixedPoint) == 8, "PF_FixedPoint is two 16.16 values");
AESDK_STATIC_ASSERT(sizeof(PF_SpecVersion) == 4, "version is two signed 16-bit parts");

AESDK_EXTERN_C_END

#endif
