/* Keeps the host-interface headers valid C: this file includes them all as C11. */
#include "aesdk/aesdk.h"

int krv_testhost_aesdk_is_c(void);
int krv_testhost_aesdk_is_c(void)
{
    return (int)sizeof(PF_InData) > 0;
}
