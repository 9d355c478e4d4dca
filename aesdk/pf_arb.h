/* Arbitrary-data parameters: the host asks the module to create, copy, compare, flatten and
   restore their values through the ARBITRARY_CALLBACK command with this extra record. */
#ifndef AESDK_PF_ARB_H
#define AESDK_PF_ARB_H

#include "aesdk/pf_param.h"

AESDK_EXTERN_C_BEGIN

typedef int32_t PF_ArbitraryFunction;
enum {
    PF_Arbitrary_NEW_FUNC = 0,
    PF_Arbitrary_DISPOSE_FUNC = 1,
    PF_Arbitrary_COPY_FUNC = 2,
    PF_Arbitrary_FLAT_SIZE_FUNC = 3,
    PF_Arbitrary_FLATTEN_FUNC = 4,
    PF_Arbitrary_UNFLATTEN_FUNC = 5,
    PF_Arbitrary_INTERP_FUNC = 6,
    PF_Arbitrary_COMPARE_FUNC = 7,
    PF_Arbitrary_PRINT_SIZE_FUNC = 8,
    PF_Arbitrary_PRINT_FUNC = 9,
    PF_Arbitrary_SCAN_FUNC = 10
};

enum {
    PF_ArbCompare_EQUAL = 0,
    PF_ArbCompare_LESS = 1,    /* ours */
    PF_ArbCompare_MORE = 2,    /* ours */
    PF_ArbCompare_NOT_EQUAL = 3
};

typedef struct PF_ArbParamsExtra {
    PF_ArbitraryFunction which_function;
    int16_t id; /* host index of the parameter */
    int16_t pad;
    void* refcon;
    union {
        struct { PF_ArbitraryH* result; } new_func;
        struct { PF_ArbitraryH value; } dispose_func;
        struct { PF_ArbitraryH source; PF_ArbitraryH* destination; } copy_func;
        struct { PF_ArbitraryH value; uint32_t* flat_size; } flat_size_func;
        struct { PF_ArbitraryH value; uint32_t buffer_size; void* buffer; } flatten_func;
        struct { uint32_t buffer_size; const void* buffer; PF_ArbitraryH* result; } unflatten_func;
        struct { PF_ArbitraryH left; PF_ArbitraryH right; double t; PF_ArbitraryH* result; } interp_func;
        struct { PF_ArbitraryH a; PF_ArbitraryH b; int32_t* result; } compare_func;
        struct { PF_ArbitraryH value; uint32_t* print_size; } print_size_func;
        struct { PF_ArbitraryH value; uint32_t buffer_size; char* buffer; } print_func;
        struct { const char* text; uint32_t text_size; PF_ArbitraryH* result; } scan_func;
    } u;
} PF_ArbParamsExtra;

AESDK_EXTERN_C_END

#endif
