/* The few classic system types the suite's code is written against (handles, result codes,
   rectangles, Pascal strings). Widths are those of the 64-bit build of the original. */
#ifndef AESDK_MAC_TYPES_H
#define AESDK_MAC_TYPES_H

#include "aesdk/aesdk_config.h"

AESDK_EXTERN_C_BEGIN

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint32_t OSType;
typedef uint32_t FourCharCode;
typedef uint8_t Boolean;
typedef char* Ptr;
typedef Ptr* Handle;
typedef long Size;
typedef int32_t Fixed;
typedef int32_t Fract;
typedef unsigned char Str255[256];
typedef unsigned char Str63[64];
typedef unsigned char Str31[32];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;

typedef struct Point {
    int16_t v;
    int16_t h;
} Point;

typedef struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} Rect;

typedef struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
} RGBColor;

typedef struct wide {
    uint32_t lo;
    int32_t hi;
} wide;

enum {
    noErr = 0,
    unimpErr = -4,
    ioErr = -36,
    eofErr = -39,
    posErr = -40,
    paramErr = -50,
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    memLockedErr = -117
};

AESDK_STATIC_ASSERT(sizeof(Point) == 4, "Point is two 16-bit values");
AESDK_STATIC_ASSERT(sizeof(Rect) == 8, "Rect is four 16-bit values");

AESDK_EXTERN_C_END

#endif
