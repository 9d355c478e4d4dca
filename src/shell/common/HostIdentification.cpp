#include "shell/common/HostIdentification.h"

#include <atomic>
#include <charconv>

#include "shell/common/SuiteHandle.h"

namespace {

enum HostFlag : uint32_t {
  kAE5 = 1u << 0,
  kAE7 = 1u << 1,
  kAECS4 = 1u << 2,
  kMotion = 1u << 3,
  kCombustion = 1u << 4,
  kTVQ = 1u << 5,
  kPRM = 1u << 6,
  kPRMCS3 = 1u << 7,
  kPRMCS4 = 1u << 8,
  kPRMCS5 = 1u << 9,
  kPRMCS6 = 1u << 10,
  kFCP = 1u << 11,
  kAVX = 1u << 12,
};

std::atomic<uint32_t> sFlags{0};
std::atomic<int32_t> sCachedType{0};
std::atomic<int> sIsRunningVDS{-1};
std::atomic<HostResourceCounter> sResourceCounter{nullptr};

bool Has(uint32_t flag) { return (sFlags.load(std::memory_order_acquire) & flag) != 0; }

constexpr uint32_t FourCC(char a, char b, char c, char d) { return AESDK_FOURCC(a, b, c, d); }

int CountHostResources(uint32_t type) {
  HostResourceCounter counter = sResourceCounter.load();
  return counter != nullptr ? counter(type) : 0;
}

void ProbeVDS(const PF_InData* in) {
  int expected = -1;
  if (!sIsRunningVDS.compare_exchange_strong(expected, 0)) return;
  StSuite suite(in, "VDS App Suite", 1);
  if (suite) sIsRunningVDS.store(1);
}

std::string VersionText(int major, int minor) {
  char buffer[32];
  char* p = std::to_chars(buffer, buffer + 12, major).ptr;
  *p++ = '.';
  p = std::to_chars(p, buffer + sizeof buffer, minor).ptr;
  return std::string(buffer, p);
}

}  // namespace

void SetHostResourceCounter(HostResourceCounter counter) { sResourceCounter.store(counter); }

void ResetHostIdentification() {
  sFlags.store(0);
  sCachedType.store(0);
  sIsRunningVDS.store(-1);
}

void SetHostType(AEHostType type) { sCachedType.store(type); }
AEHostType GetCachedHostType() { return static_cast<AEHostType>(sCachedType.load()); }

AEHostType GetHostType(const PF_InData* in) {
  const auto cached = static_cast<AEHostType>(sCachedType.load());
  if (cached != kHostUnknown) {
    uint32_t add = 0;
    if (cached == kHostCombustion) add = kCombustion;
    if (cached == kHostMotion) add = kMotion;
    if (cached == kHostFinalCut) add = kFCP;
    if (add != 0) sFlags.fetch_or(add);
    return cached;
  }
  if (in == nullptr) {
    sFlags.store(0);
    return kHostUnknown;
  }
  ProbeVDS(in);
  uint32_t flags = 0;
  AEHostType type = kHostUnknown;
  const uint32_t id = in->appl_id;
  const int major = in->version.major;
  const int minor = in->version.minor;
  if (id == FourCC('T', 'V', 'Q', 'h')) {
    flags |= kTVQ;
    type = kHostTVQ;
  } else if (CountHostResources(FourCC('K', 'e', 'y', 'G')) > 0 || id == FourCC('K', 'e', 'y', 'G')) {
    flags |= kFCP;
    type = kHostFinalCut;
  } else if (id == FourCC('M', 'O', 'L', 'O') || id == FourCC('M', 'O', 'T', 'N')) {
    flags |= kMotion;
    type = kHostMotion;
  } else if (id == FourCC('C', 'b', 's', 't')) {
    flags |= kCombustion;
    type = kHostCombustion;
  } else if (id == FourCC('F', 'X', 'T', 'C')) {
    if (major <= 10) {
      type = kHostAE10OrLower;
    } else if (major == 11) {
      type = kHostAE11;
    } else if (major == 12) {
      type = kHostAE12;
      if (minor > 9) flags |= kAE5;
      if (minor > 11) flags |= kAE7;
      if (minor > 13) flags |= kAECS4;
    } else {
      type = kHostAE13OrHigher;
      flags |= kAE5 | kAE7 | kAECS4;
    }
  } else if (id == FourCC('A', 'V', 'X', '0')) {
    flags |= kAVX;
    type = kHostAvid;
  } else if (id == FourCC('O', 'F', 'X', '1')) {
    type = kHostOpenFX;
  } else if (id == FourCC('8', '4', '4', 'x')) {
    type = kHost844;
  } else if (id == FourCC('P', 'r', 'M', 'r')) {
    flags |= kPRM;
    type = kHostPremiere;
    if (major >= 13) flags |= kPRMCS3 | kPRMCS4;
    if (major >= 14) flags |= kPRMCS5 | kPRMCS6;
    if (major == 13 && minor >= 0) flags |= kPRMCS5;
    if (major == 13 && minor > 1) flags |= kPRMCS6;
    if (major == 12 && minor > 3) flags |= kPRMCS3;
    if (major == 12 && minor > 4) flags |= kPRMCS4;
  }
  sFlags.store(flags, std::memory_order_release);
  sCachedType.store(type);
  return type;
}

bool xIsRunningAE5() { return Has(kAE5); }
bool xIsRunningAE7() { return Has(kAE7); }
bool xIsRunningAECS4() { return Has(kAECS4); }
bool xIsRunningMotion() { return Has(kMotion); }
bool xIsRunningCombustion() { return Has(kCombustion); }
bool xIsRunningTVQ() { return Has(kTVQ); }
bool IsRunningPRM() { return Has(kPRM); }
bool IsRunningPRMCS3() { return Has(kPRMCS3); }
bool IsRunningPRMCS4() { return Has(kPRMCS4); }
bool IsRunningPRMCS5() { return Has(kPRMCS5); }
bool IsRunningPRMCS6() { return Has(kPRMCS6); }
bool IsRunningFCP() { return Has(kFCP); }
bool IsRunningAVX() { return Has(kAVX); }
int IsRunningVDS() { return sIsRunningVDS.load(); }

namespace {
std::atomic<bool> sIsRunningFxPlug{false};
std::atomic<bool> sIsRunningFxPlug2{false};
}  // namespace

bool IsRunningFxPlug() { return sIsRunningFxPlug.load(); }
bool IsRunningFxPlug2() { return sIsRunningFxPlug2.load(); }
void SetRunningFxPlug(bool fxPlug, bool fxPlug2) {
  sIsRunningFxPlug.store(fxPlug);
  sIsRunningFxPlug2.store(fxPlug2);
}

void GetHostVersionDetails(const PF_InData* in, HostVersionInfo& info) {
  info = HostVersionInfo{};
  info.apiName = "AE";
  if (in == nullptr) return;
  const int major = in->version.major;
  const int minor = in->version.minor;
  info.apiVersion = VersionText(major, minor);
  info.hostVersion = info.apiVersion;
  info.hostVersionNumber = info.apiVersion;
  auto set = [&](const char* version, const char* number) {
    info.hostVersion = version;
    info.hostVersionNumber = number;
  };
  if (xIsRunningAE5()) {
    if (major == 12) {
      if (minor == 11) set("6.5", "6.5");
      if (minor == 12) set("7.0", "7.0");
      if (minor == 13) set("CS3", "8.0");
      if (minor == 14) set("CS4", "9.0");
    } else if (major == 13) {
      if (minor == 0) set("CS5", "10.0");
      else if (minor == 1) set("CS5.5", "10.5");
      else if (minor == 2) set("CS6", "11.0");
      else set("CS6", "11.0.1");
    }
  } else if (IsRunningPRM()) {
    if (major == 12) {
      if (minor == 4) set("CS3", "3.0");
      if (minor == 5) set("CS4", "4.0");
    } else if (major == 13) {
      if (minor == 0) set("CS5", "5.0");
      else if (minor == 1) set("CS5.5", "5.5");
      else set("CS6", "6.0");
    }
  }
  switch (GetHostType(in)) {
    case kHostAE10OrLower:
    case kHostAE11:
    case kHostAE12:
    case kHostAE13OrHigher: info.hostName = "AE"; break;
    case kHostFinalCut: info.hostName = "FCP"; break;
    case kHostTVQ: info.hostName = kTVQHostName; break;
    case kHostAvid: info.hostName = "Avid"; break;
    case kHost844: info.hostName = "844"; break;
    case kHostCombustion: info.hostName = "Combustion"; break;
    case kHostPremiere: info.hostName = "Premiere"; break;
    case kHostMotion: info.hostName = "Motion"; break;
    case kHostOpenFX: info.hostName = "OpenFX"; break;
    default: break;
  }
}

// The TVQ bridge version is never above 2 on this platform, so its branches stay closed.
bool HostSupportsArbitraryDataControls() { return xIsRunningAE7() || IsRunningPRM(); }
bool HostSupportsEffectPaneCustomUI() { return true; }
bool HostSupportsExpandSource() { return xIsRunningAE5() || IsRunningPRM() || xIsRunningCombustion(); }
bool HostDisplaysExpandSourceControls() { return HostSupportsExpandSource(); }
bool HastHasLights() { return xIsRunningAE5(); }
bool HostSupportsCompWindowCustomUI() { return xIsRunningAE5() || IsRunningPRM(); }
bool HostSupportsAEMasks() { return xIsRunningAE5(); }
bool HostSupportsHostMotionBlur() { return xIsRunningAE5(); }
bool HostSupportsPreservesOpacity() { return false; }
bool HostPassesWholeFrameWhenFieldRendering() { return IsRunningFCP() || IsRunningPRM(); }
bool HostSupportsNativeAudio() { return xIsRunningAE7() && IsRunningVDS() != 1; }
bool UseGlobalBankQueue() { return true; }
bool HostSupportsErrorCodesGracefully() { return !(xIsRunningTVQ() || IsRunningPRM()); }
