#include "shell/common/HostErrors.h"

void ThrowNilHost() { throw kNilObjectError; }
