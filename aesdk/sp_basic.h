/* The basic suite (PF_InData.pica_basicP): every other suite is acquired from it by name and
   version. A suite the host does not offer answers kSPSuiteNotFoundError and a null table. */
#ifndef AESDK_SP_BASIC_H
#define AESDK_SP_BASIC_H

#include "aesdk/aesdk_config.h"

AESDK_EXTERN_C_BEGIN

typedef int32_t SPErr;

enum {
    kSPNoError = 0,
    kSPSuiteNotFoundError = 0x53214E46, /* ours: 'S!NF' */
    kSPBadParameterError = 0x50415221   /* ours: 'PAR!' */
};

typedef struct SPBasicSuite {
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
    /* Non-zero when the two suite names are equal. */
    int32_t (*IsEqual)(const char* token1, const char* token2);
} SPBasicSuite;

AESDK_EXTERN_C_END

#endif
