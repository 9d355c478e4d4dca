// The identities of the "KRV Distort" family as data: every constant a filter answers the
// host with, the lists it names, the stored identifiers of earlier versions and how its
// frame is put together (chooser variant, supervision, options word, Beat Reactor).
#pragma once

#include <cstdint>
#include <span>

#include "chooser/PixelChooserDescriptors.h"

namespace distortfamily {

inline constexpr const char* kCategory = "KRV Distort";
inline constexpr int kThumbnailID = 9000;
// The host's float-colour-aware flag.
inline constexpr int32_t kOutFlags2 = 0x1000;
// Uses audio (dropped for Premiere Pro) and output varies without a parameter change.
inline constexpr int32_t kAudioOutFlags = 0x100004;

inline constexpr uint32_t kUndistortID = 0x7A0008;
inline constexpr uint32_t kBlurMatteID = 0x610017;

struct Identity {
  int32_t id;
  const char* displayName;  // also the preset match name
  int nameString;           // entry of the filter-name string list
  const char* presetTitle;  // the preset header's title
  uint32_t presetHeaderID;  // the identifier of table row 1
  int paramCount;           // rows of the table, input layer included
  int32_t outFlags;         // before the audio rule for the filters with `audioOutFlags`
  bool audioOutFlags;       // out flags through the Beat Reactor's host rule
  int fieldRenderDefault;
  int fieldRenderPopupContent;
  bool transparentDest;
  uint32_t centerControlID;  // the point "Distance to Effect Center" centres on; 0: none
  bool supervisesChooser;
  std::span<const uint32_t> supervisedControls;
  bool trackerDrivesChooser;  // the tracker's "Apply" popup offers "PixelChooser"
  std::span<const int32_t> ezModeControls;    // ends with -1
  std::span<const int32_t> checkOutControls;  // ends with -1
  // By control number, entry 0 unused; empty: the rows' own identifiers.
  std::span<const int32_t> historicalIDs;
  uint32_t chooserOptions;                          // the options word of the chooser base
  bool hasChooser;                  // Bend It has none
  pixelchooser::PCVariant chooser;  // the variant of its rows
  bool audioReactor;     // carries the Beat Reactor
  bool reactorRows;      // its table has the reactor's group
  int rtLayers;
  bool preGeometrics;    // the first pre-geometrics answer; the second is left alone
  bool dropShadow;
  bool smallNumbers;     // stored small identifiers are looked up again
};

// All nineteen members, in identifier order.
std::span<const Identity> Identities();
// The identity of a member; null outside the family.
const Identity* FindIdentity(int32_t id);

}  // namespace distortfamily
