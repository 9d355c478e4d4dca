/*
 * Raises the missing-object error as an LException carrying kNilObjectError.
 */
#include "host/HostErrors.h"

#include "platform/streams/LException.h"

void ThrowNilHost() { throw LException(kNilObjectError); }
