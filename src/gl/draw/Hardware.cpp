/*
 * Answers questions about the graphics driver from strings and probes that are gathered on the GL
 * worker and kept in one Caches object. A getter first calls a fill function, which returns at
 * once when its flag is set and otherwise sends a lambda through OnWorker; the lambda writes the
 * plain fields and sets the flag last. The card tests search the cached renderer text, and the
 * extension answers come from one pass over the extension list. HardwareInfoString joins these
 * answers into a text that is cached in the same way. SetDriverStrings replaces the source of the
 * strings and clears the caches.
 */
#include "gl/draw/Hardware.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

#include "compat/gl/SystemVersion.h"
#include "gl/runtime/Shared.h"

namespace OGL_KRV6_AE {

const char* const INITIAL_LAUNCH_INFO_1 =
    "A component of your system has been detected which is not officially supported by Tavrin for OpenGL "
    "renders. This means that you cannot use the OpenGL filters (the toolkit's image operations: Copy, Clear, "
    "Center, Premultiply, Resize, Fit Into, Copy Alpha, Copy Texture, Invert, Get Alpha, Get Luma, Render Mask, "
    "Render Inverted Mask, Composite, Apply Mode, Transform, Convolve Image and Composite Blurred Images).";
const char* const INITIAL_LAUNCH_INFO_2 =
    "However, you can manually enable OpenGL by choosing Enabled from the OpenGL menu in the General Controls "
    "parameter group. In certain instances, nonsupported hardware may be able to correctly render the OpenGL "
    "filters. If you choose this option and your system displays distorted frames, you will not be able to use "
    "the OpenGL accelerated filters.";

namespace {

constexpr int kTextLength = 1024;

// The caches are filled on the worker, which runs one request at a time, and published
// through their flags; readers on other threads see a filled cache or post the fill.
struct Caches {
  // Guards the four texts and the series. It is stored with release after them and loaded with
  // acquire, so a reader that sees true also sees the finished fields.
  std::atomic<bool> texts{false};
  // This default remains when the driver has no such string, because GetString then leaves the
  // buffer alone.
  char card[kTextLength] = "Unknown";
  char version[kTextLength] = "Unknown";
  char vendor[kTextLength] = "Unknown";
  char driver[kTextLength] = "Unknown";
  std::int64_t series = 0;
  std::atomic<bool> extensions{false};
  bool frameBuffer = false, depthTexture = false, halfFloat = false, floatTextures = false;
  std::atomic<bool> shortProbed{false};
  // Stays true when the probe gets no texture name to test with.
  bool shortTextures = true;
  std::atomic<bool> info{false};
  std::string result;
};

// The object is not deleted, so it stays usable while other statics are being destroyed at exit.
Caches& TheCaches() {
  static Caches* caches = new Caches();
  return *caches;
}

std::mutex gStringsMutex;
std::function<const char*(unsigned)> gStrings;  // the testing feed, read on the worker

// The feed runs with the mutex held, so it must not call SetDriverStrings itself: that would lock
// the same non-recursive mutex again.
const char* RawString(unsigned name) {
  {
    std::lock_guard<std::mutex> lock(gStringsMutex);
    if (gStrings) return gStrings(name);
  }
  return reinterpret_cast<const char*>(glGetString(name));
}

// Runs f on the worker (directly when already there).
template <class F>
void OnWorker(F& f) {
  if (Shared::IsThread()) {
    f();
    return;
  }
  // Only the address of f is handed over, and f lives in the caller's frame, so this relies on
  // Execute returning after the call has finished.
  Shared::Worker().Execute(
      [](void* p) {
        (*static_cast<F*>(p))();
        return true;
      },
      &f);
}

// Parses blanks, one optional sign and digits, giving 0 when no digit follows. The running value
// is held at 2147483648, which keeps the multiplication from overflowing and still lets a negative
// number reach the int minimum; a positive one is then cut to 2147483647.
int SaturatingAtoi(const char* p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

void FillTexts() {
  Caches& c = TheCaches();
  if (c.texts.load(std::memory_order_acquire)) return;
  auto fill = [&c] {
    // Two threads can both find the flag unset and post a fill; the second one to run stops here.
    if (c.texts.load(std::memory_order_relaxed)) return;
    GetString(GL_RENDERER, c.card, kTextLength);
    GetString(GL_VERSION, c.version, kTextLength);
    GetString(GL_VENDOR, c.vendor, kTextLength);
    char version[kTextLength] = {};
    bool readable = false;
    if (const char* v = RawString(GL_VERSION)) {
      // The buffer starts zeroed and at most 1023 characters are copied, so the text stays
      // terminated.
      std::strncpy(version, v, kTextLength - 1);
      readable = true;
    }
    if (readable) {
      const char* blank = std::strchr(version, ' ');
      // "2.1 ABC-9" gives "ABC-9", and a version without a blank gives an empty text. When no
      // version string is available the default remains.
      std::strncpy(c.driver, blank != nullptr ? blank + 1 : "", kTextLength - 1);
      c.driver[kTextLength - 1] = 0;
    }
    char renderer[kTextLength] = {};
    if (const char* r = RawString(GL_RENDERER)) std::strncpy(renderer, r, kTextLength - 1);
    c.series = 0;
    // Letters parse as 0, so the scan moves on until a number starts. "Card 7300 GT" yields 7300
    // at the blank before the 7, since leading blanks are skipped.
    for (const char* p = renderer; *p != '\0'; ++p) {
      c.series = SaturatingAtoi(p);
      if (c.series != 0) break;
    }
    c.texts.store(true, std::memory_order_release);
  };
  OnWorker(fill);
}

bool CardContains(const char* text) {
  FillTexts();
  return std::strstr(TheCaches().card, text) != nullptr;
}

bool ExtensionListed(const char* name) {
  if (name == nullptr) return false;
  const char* list = RawString(GL_EXTENSIONS);
  // A missing extension list is searched as an empty text, because strstr does not accept null.
  return std::strstr(list != nullptr ? list : "", name) != nullptr;
}

void FillExtensions() {
  Caches& c = TheCaches();
  if (c.extensions.load(std::memory_order_acquire)) return;
  auto fill = [&c] {
    if (c.extensions.load(std::memory_order_relaxed)) return;
    c.frameBuffer = ExtensionListed("GL_EXT_framebuffer_object");
    c.halfFloat = ExtensionListed("GL_ARB_half_float_pixel");
    c.floatTextures = ExtensionListed("GL_ARB_texture_float");
    c.depthTexture = ExtensionListed("GL_ARB_depth_texture");
    c.extensions.store(true, std::memory_order_release);
  };
  OnWorker(fill);
}

}  // namespace

void GetString(unsigned name, char* buffer, int length) {
  // A true answer ends this call here; the body below is left to the run on the worker.
  if (ThreadCall(GetString, name, buffer, length)) return;
  if (buffer == nullptr || length <= 0) return;
  const char* text = RawString(name);
  if (text == nullptr) return;
  const std::size_t n = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(length - 1));
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
}

// The comma operator makes the fill finish before the cache is read; the getters below use the
// same form.
std::string GetVersion() { return FillTexts(), TheCaches().version; }
std::string GetCard() { return FillTexts(), TheCaches().card; }
std::string GetVendor() { return FillTexts(), TheCaches().vendor; }
std::string GetDriver() { return FillTexts(), TheCaches().driver; }
std::int64_t GetCardSeries() { return FillTexts(), TheCaches().series; }
// A fixed 128 x 1024 x 1024 bytes, not asked of the driver; the info text shows it as 128 MB.
int GetCardMemorySize() { return 134217728; }

bool IsCard(const std::string& name) { return CardContains(name.c_str()); }
bool IsATI() { return CardContains("ATI"); }
bool IsMacATI() { return CardContains("ATI"); }
bool IsQuadro() { return CardContains("Quadro"); }
bool IsBasicQuadro() {
  return IsQuadro() && (CardContains("1500") || CardContains("3500") || CardContains("4500") || CardContains("5500"));
}
bool IsLumaSupported() { return !CardContains("ATI"); }

void CheckExtension(const char* name, bool* supported) {
  if (ThreadCall(CheckExtension, name, supported)) return;
  if (supported != nullptr) *supported = ExtensionListed(name);
}

bool IsExtensionSupported(const char* name) {
  // Remains the answer if CheckExtension does not write a result.
  bool supported = false;
  CheckExtension(name, &supported);
  return supported;
}

bool IsFrameBufferSupported() { return FillExtensions(), TheCaches().frameBuffer; }
bool IsHalfFloatSupported() { return FillExtensions(), TheCaches().halfFloat; }
bool IsFloatSupported() { return FillExtensions(), TheCaches().floatTextures; }
// An ATI card is answered without looking at the extension list.
bool IsDepthTextureSupported() { return !IsATI() && (FillExtensions(), TheCaches().depthTexture); }

bool IsShortSupported() {
  Caches& c = TheCaches();
  if (c.shortProbed.load(std::memory_order_acquire)) return c.shortTextures;
  auto probe = [&c] {
    if (c.shortProbed.load(std::memory_order_relaxed)) return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture != 0) {
      GLint bound = 0;
      // The probe has to bind its own texture, so the current binding is saved here and put back
      // before that texture is deleted.
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16, 32, 32, 0, GL_RGBA, GL_UNSIGNED_SHORT, nullptr);
      GLint internalFormat = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
      // A driver may accept the request but store another format; only an exact match counts as
      // support.
      c.shortTextures = internalFormat == GL_RGBA16;
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
      glDeleteTextures(1, &texture);
    }
    c.shortProbed.store(true, std::memory_order_release);
  };
  OnWorker(probe);
  return c.shortTextures;
}

std::string HardwareInfoString() {
  Caches& c = TheCaches();
  if (c.info.load(std::memory_order_acquire)) return c.result;
  // The texts must be filled before build runs, as it reads card, version and driver straight from
  // the cache.
  FillTexts();
  auto build = [&c] {
    if (c.info.load(std::memory_order_relaxed)) return;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const bool rectangle = ExtensionListed("GL_ARB_texture_rectangle");
    const unsigned version = krvgl::SystemVersionCode();
    std::string text;
    text += std::string("Graphics Card:     ") + c.card + "\n";
    text += std::string("OpenGL Version:    ") + c.version + "\n";
    text += std::string("Driver Version:    ") + c.driver + "\n";
    text += std::string("Texture Rectangle: ") + (rectangle ? "1" : "0") + "\n";
    text += "Texture Memory:    " + std::to_string(GetCardMemorySize() / (1024 * 1024)) + " MB\n";
    text += "Texture Dimension: " + std::to_string(maxSize) + " x " + std::to_string(maxSize) + "\n";
    // Each group of four bits prints as one decimal number: a code of 0x1049 gives 1.0.4.9.
    text += "Mac OS Version:    " + std::to_string((version >> 12) & 15) + "." + std::to_string((version >> 8) & 15) +
            "." + std::to_string((version >> 4) & 15) + "." + std::to_string(version & 15) + "\n";
    const std::string modelError = std::strstr(c.card, NVIDIA_GEFORCE2) != nullptr ? "Unsupported model" : "No error";
    const std::string secondError = "No error";  // nothing sets it
    if (modelError != "No error" || secondError != "No error") {
      text += "\n";
      text += INITIAL_LAUNCH_INFO_1;
      text += "\n";
      if (secondError != "No error") {
        text += INITIAL_LAUNCH_INFO_2;
        text += "\n";
      }
    }
    if (text.size() > 4095) text.resize(4095);
    c.result = text;
    c.info.store(true, std::memory_order_release);
  };
  OnWorker(build);
  // If the build did not run, the flag is still unset and the caller gets an empty string without
  // reading result.
  return c.info.load(std::memory_order_acquire) ? c.result : std::string();
}

namespace hardwaretest {

// The reset goes through the worker, where the fills run too, so it cannot land in the middle of
// one. It rewrites plain fields after clearing their flags, so no other thread may be reading
// cached answers meanwhile.
void SetDriverStrings(std::function<const char*(unsigned name)> strings) {
  auto reset = [&strings] {
    {
      // The lock covers only the swap of the feed, the one thing RawString shares under this
      // mutex.
      std::lock_guard<std::mutex> lock(gStringsMutex);
      gStrings = std::move(strings);
    }
    Caches* old = &TheCaches();
    old->texts.store(false);
    std::strcpy(old->card, "Unknown");
    std::strcpy(old->version, "Unknown");
    std::strcpy(old->vendor, "Unknown");
    std::strcpy(old->driver, "Unknown");
    old->series = 0;
    old->extensions.store(false);
    old->frameBuffer = old->depthTexture = old->halfFloat = old->floatTextures = false;
    old->shortProbed.store(false);
    old->shortTextures = true;
    old->info.store(false);
    old->result.clear();
  };
  OnWorker(reset);
}

}  // namespace hardwaretest

}  // namespace OGL_KRV6_AE
