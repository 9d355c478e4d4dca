/* Acquiring a suite with the error report the host shows when it is missing. */
#ifndef AESDK_AEFX_SUITE_H
#define AESDK_AEFX_SUITE_H

#include <string.h>

#include "aesdk/pf_data.h"
#include "aesdk/sp_basic.h"

AESDK_EXTERN_C_BEGIN

#define AEFX_SUITE_ERROR_MESSAGE "Not able to acquire AEFX Suite."

/* On failure *suite is null, return_msg holds error_string (or the default message), the
   host is asked to show it, and the result is PF_Err_BAD_CALLBACK_PARAM. */
static inline PF_Err AEFX_AcquireSuite(PF_InData* in_data, PF_OutData* out_data,
                                       const char* name, int32_t version,
                                       const char* error_string, void** suite)
{
    const void* table = NULL;
    SPErr err = kSPSuiteNotFoundError;
    if (suite == NULL) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *suite = NULL;
    if (in_data != NULL && in_data->pica_basicP != NULL &&
        in_data->pica_basicP->AcquireSuite != NULL) {
        err = in_data->pica_basicP->AcquireSuite(name, version, &table);
    }
    if (err != kSPNoError || table == NULL) {
        if (out_data != NULL) {
            const char* message = error_string != NULL ? error_string : AEFX_SUITE_ERROR_MESSAGE;
            size_t length = strlen(message);
            if (length >= sizeof(out_data->return_msg)) {
                length = sizeof(out_data->return_msg) - 1;
            }
            memcpy(out_data->return_msg, message, length);
            out_data->return_msg[length] = '\0';
            out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
        }
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *suite = (void*)table;
    return PF_Err_NONE;
}

static inline PF_Err AEFX_ReleaseSuite(PF_InData* in_data, const char* name, int32_t version)
{
    if (in_data == NULL || in_data->pica_basicP == NULL ||
        in_data->pica_basicP->ReleaseSuite == NULL) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return in_data->pica_basicP->ReleaseSuite(name, version) == kSPNoError
               ? PF_Err_NONE
               : PF_Err_BAD_CALLBACK_PARAM;
}

AESDK_EXTERN_C_END

#endif
