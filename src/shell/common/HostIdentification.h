// Recognising the host application from the PF_InData of each call, the process-wide host
// flags every other part asks instead of testing applications itself, and the capability
// queries built on them.
//
// The flags live in one atomic word, published at once by each detection, so a call running
// on another thread never sees them half-cleared.
#pragma once

#include <cstdint>
#include <string>

#include "aesdk/aesdk.h"
#include "shell/ShellForward.h"

// Detection with caching; 0 (not recognised) is cached too, so the next call detects again.
AEHostType GetHostType(const PF_InData* in);
// Overwrites the cached type; 0 makes the next query detect afresh.
void SetHostType(AEHostType type);
AEHostType GetCachedHostType();

bool xIsRunningAE5();
bool xIsRunningAE7();
bool xIsRunningAECS4();
bool xIsRunningMotion();
bool xIsRunningCombustion();
bool xIsRunningTVQ();
bool IsRunningPRM();
bool IsRunningPRMCS3();
bool IsRunningPRMCS4();
bool IsRunningPRMCS5();
bool IsRunningPRMCS6();
bool IsRunningFCP();
// Avid's host (application id AVX0).
bool IsRunningAVX();
// Apple's FxPlug hosts, versions 1 and 2. There is no such host on this platform: both stay
// false unless a test sets them.
bool IsRunningFxPlug();
bool IsRunningFxPlug2();
void SetRunningFxPlug(bool fxPlug, bool fxPlug2);
// -1 before the first probe, then 0 or 1.
int IsRunningVDS();

// Counts resources of a type in the host application (Final Cut's 'KeyG'). No host on this
// platform has such resources; tests install a counter.
using HostResourceCounter = int (*)(uint32_t type);
void SetHostResourceCounter(HostResourceCounter counter);

// Forgets every flag, the cached type and the VDS probe (tests and unload).
void ResetHostIdentification();

// Five strings naming the host, the API ("AE"), the host version, its number and the API
// version.
struct HostVersionInfo {
  std::string hostName;
  std::string apiName;
  std::string hostVersion;
  std::string hostVersionNumber;
  std::string apiVersion;
};
void GetHostVersionDetails(const PF_InData* in, HostVersionInfo& info);

// The short name reported for the maker's own host bridge.
inline constexpr const char* kTVQHostName = "TVQ";

bool HostSupportsArbitraryDataControls();
bool HostSupportsEffectPaneCustomUI();
bool HostSupportsExpandSource();
bool HostDisplaysExpandSourceControls();
bool HastHasLights();
bool HostSupportsCompWindowCustomUI();
bool HostSupportsAEMasks();
bool HostSupportsHostMotionBlur();
bool HostSupportsPreservesOpacity();
bool HostPassesWholeFrameWhenFieldRendering();
bool HostSupportsNativeAudio();
bool UseGlobalBankQueue();
// False in Premiere Pro and the maker's bridge, which take a failure code as a crash: they
// get 0 with the message posted.
bool HostSupportsErrorCodesGracefully();
