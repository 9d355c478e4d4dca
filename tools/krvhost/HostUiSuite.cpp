/*
 * Implements the table of C functions through which a loaded module asks its host for alerts,
 * panels and progress, passing the requests on to the live ConsoleUi. Texts arrive as C strings in
 * the system's encoding and are decoded to UTF-8 first; path answers are copied back into the
 * buffer the module passed. The functions that need the console look it up at each call, so a
 * change of live console takes effect at once.
 */
#include "tools/krvhost/HostUiSuite.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "testhost/SuiteRegistry.h"
#include "tools/krvhost/ConsoleUi.h"
#include "tools/krvhost/TextEncoding.h"

namespace krvhost {

namespace {

// A null text becomes an empty string, so the callers need no check of their own.
std::string Decoded(const char* text)
{
    return text != nullptr ? SystemToUtf8(text) : std::string();
}

// The answer in the module's buffer; one that does not fit is a cancel, as the suite says.
int32_t WritePath(const std::optional<std::string>& answer, char* path, uint32_t capacity)
{
    if (path == nullptr || capacity == 0) {
        return KRV_HostUI_CANCEL;
    }
    // Emptied first, so a cancelled call leaves an empty string and not the buffer's old contents.
    path[0] = '\0';
    // The size must stay below the capacity to leave room for the terminating zero: 255 bytes fit
    // a capacity of 256, 256 bytes do not.
    if (!answer || answer->size() >= capacity) {
        return KRV_HostUI_CANCEL;
    }
    std::memcpy(path, answer->c_str(), answer->size() + 1);
    return KRV_HostUI_OK;
}

void Alert(const char* /*title: the product's name*/, const char* text)
{
    if (ConsoleUi* console = ConsoleUi::Live()) {
        console->Alert(Decoded(text));
    } else {
        std::fprintf(stderr, "krvhost: %s\n", Decoded(text).c_str());
    }
}

void AlertFrame(const char* text)
{
    if (ConsoleUi* console = ConsoleUi::Live()) {
        console->AlertFrame(Decoded(text));
    }
}

int32_t OpenFile(const char* title, const char* message, const char* /*types*/, const char* /*folder*/,
                 char* path, uint32_t capacity)
{
    ConsoleUi* console = ConsoleUi::Live();
    // The title stands in where the message is null or empty.
    const std::string prompt = Decoded(message != nullptr && *message != '\0' ? message : title);
    return WritePath(console ? console->OpenFile(prompt) : std::nullopt, path, capacity);
}

int32_t SaveFile(const char* name, const char* extension, const char* /*folder*/, char* path, uint32_t capacity)
{
    ConsoleUi* console = ConsoleUi::Live();
    // A null extension is passed as empty, which turns the console's extension check off.
    return WritePath(console ? console->SaveFile(Decoded(name), extension != nullptr ? Decoded(extension) : "") : std::nullopt,
                     path, capacity);
}

// krvhost never has a folder to offer.
int32_t ChooseFolder(const char*, char* path, uint32_t capacity)
{
    return WritePath(std::nullopt, path, capacity);
}

int32_t PresetType()
{
    ConsoleUi* console = ConsoleUi::Live();
    return console ? console->PresetType() : KRV_HostUI_PRESET_CANCEL;
}

// The panel's defaults: the cells it opened with.
int32_t PresetLoadOptions(int32_t preserveTag, int32_t currentTag, int32_t* preserve, int32_t* current)
{
    // Both results are written or neither is.
    if (preserve == nullptr || current == nullptr || ConsoleUi::Live() == nullptr) {
        return KRV_HostUI_CANCEL;
    }
    *preserve = preserveTag;
    *current = currentTag;
    return KRV_HostUI_OK;
}

void ProgressBegin(const char* title)
{
    if (ConsoleUi* console = ConsoleUi::Live()) {
        console->ProgressBegin(Decoded(title));
    }
}

void ProgressShow(const char* /*text: the bar shows the percent*/, double percent)
{
    if (ConsoleUi* console = ConsoleUi::Live()) {
        console->ProgressShow(percent);
    }
}

int32_t ProgressStep()
{
    ConsoleUi* console = ConsoleUi::Live();
    // With no console the answer is to continue, so the module's work is not cancelled for want of
    // one.
    return console == nullptr || console->ProgressStep() ? KRV_HostUI_PROGRESS_CONTINUE : KRV_HostUI_PROGRESS_CANCEL;
}

// The progress calls keep no state here, so there is nothing to undo.
void ProgressEnd() {}

} // namespace

const KRV_HostUISuite1* HostUiSuite()
{
    // The initialisers are positional: their order must match the members of KRV_HostUISuite1.
    // Being static, the table stays valid for modules that keep the pointer.
    static const KRV_HostUISuite1 sSuite{Alert,         AlertFrame,   OpenFile,    SaveFile,
                                         ChooseFolder,  PresetType,   PresetLoadOptions,
                                         ProgressBegin, ProgressShow, ProgressStep, ProgressEnd};
    return &sSuite;
}

void OfferHostUi(testhost::SuiteRegistry& suites)
{
    suites.Offer(kKRVHostUISuite, kKRVHostUISuiteVersion1, HostUiSuite());
}

} // namespace krvhost
