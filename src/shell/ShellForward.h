// Types the filter interface names but other subsystems define. The enumerations are
// declared with their underlying type so their owners define them as `enum X : int32_t`.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"

class AEControl;
class AEDrawContext;
class AEFilterShellOverlayWidget;
class AELight;
class BaseKeyFrame;
class ContainerOverlay;
class ContextualControlChangeMap;
class ControlData;
class ECWPopup;
class FileDescriptor;
class KeyFrame;
class Matrix4;
class ParamDescription;
class PixWorld;
class PresetError;
class ShellLayer;
class Stream;
class XGWorld;
struct AEParamInfo;
struct FX_D_2DPoint;
struct JitterControlData;
struct JitterSourceData;
struct PixFloat;
struct TVQ_Version_Info;
struct Vector2;
struct Vector3;
namespace XML {
class HandlerArrayHelper;
class Output;
}  // namespace XML
namespace krv::presets {
class PresetRecordSet;
}  // namespace krv::presets

enum AEEventType : int32_t;
enum CustomButtonEvent : int32_t;
enum LightChoiceMode : int32_t;
enum XmlHandlerScenario : int32_t;

// Recognised host applications (host identification).
enum AEHostType : int32_t {
  kHostUnknown = 0,
  kHostAE10OrLower = 1,
  kHostAE11 = 2,
  kHostAE12 = 3,
  kHostAE13OrHigher = 4,
  kHostFinalCut = 5,
  kHostTVQ = 9,
  kHostAvid = 13,
  kHost844 = 14,
  kHostCombustion = 15,
  kHostPremiere = 16,
  kHostMotion = 17,
  kHostOpenFX = 18
};
