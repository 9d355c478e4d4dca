// The Beat Reactor's slot of the sequence record: the instance's external audio file. An
// empty descriptor (no path) means no file was chosen.
#pragma once

#include "platform/files/FileDescriptor.h"

struct AudioReactorSeqData : FileDescriptor {};
