/* "KRV Host UI Suite": a suite of our own that a host program offers through the basic suite
   so the suite's panels, alerts and progress reach its user. A module finding it at global
   setup sends its panels there (unless another provider is installed); hosts that do not
   offer it see no change.

   Texts (titles, messages, alert and progress texts) are in the suite's system encoding, as
   the suite holds them. Paths are UTF-8: those given are terminated strings, those answered
   are written into the caller's buffer of `capacity` bytes, terminated; an answer that does
   not fit is a cancel and leaves the buffer an empty string. */
#ifndef AESDK_KRV_HOST_UI_H
#define AESDK_KRV_HOST_UI_H

#include "aesdk/aesdk_config.h"

AESDK_EXTERN_C_BEGIN

#define kKRVHostUISuite "KRV Host UI Suite"
#define kKRVHostUISuiteVersion1 1

enum {
    KRV_HostUI_CANCEL = 0,
    KRV_HostUI_OK = 1
};

/* PresetType answers. */
enum {
    KRV_HostUI_PRESET_CANCEL = 0,
    KRV_HostUI_PRESET_STATIC = 1,
    KRV_HostUI_PRESET_ANIMATED = 2
};

/* PresetLoadOptions: the radio cell chosen in each group (tags 0 and 1), or none. */
enum { KRV_HostUI_NO_SELECTION = -1 };

/* ProgressStep answers. */
enum {
    KRV_HostUI_PROGRESS_CONTINUE = 0,
    KRV_HostUI_PROGRESS_CANCEL = 1
};

typedef struct KRV_HostUISuite1 {
    /* A modal alert with the product's title. */
    void (*Alert)(const char* title, const char* text);
    /* The frame being rendered shows this alert drawn over the source instead of the effect;
       the render itself answers success. */
    void (*AlertFrame)(const char* text);

    /* One file to open. allowed_types lists extensions without the dot, type codes or type
       identifiers, separated by '\n' (empty: any); start_folder may be empty. Answers
       KRV_HostUI_OK with the path, or KRV_HostUI_CANCEL. */
    int32_t (*OpenFile)(const char* title, const char* message, const char* allowed_types,
                        const char* start_folder, char* path, uint32_t capacity);
    /* A file to save: the proposed file name, its extension without the dot, the folder. */
    int32_t (*SaveFile)(const char* proposed_name, const char* extension, const char* start_folder,
                        char* path, uint32_t capacity);
    int32_t (*ChooseFolder)(const char* start_folder, char* path, uint32_t capacity);

    /* The kind of preset to save: a KRV_HostUI_PRESET_ value. */
    int32_t (*PresetType)(void);
    /* The load-options panel opened with a cell selected in each group; answers KRV_HostUI_OK
       or KRV_HostUI_CANCEL and the selected tags (or KRV_HostUI_NO_SELECTION). */
    int32_t (*PresetLoadOptions)(int32_t preserve_timing_tag, int32_t current_frame_tag,
                                 int32_t* preserve_timing_answer, int32_t* current_frame_answer);

    /* A long job's progress panel: shown, updated (text null: the line keeps its text;
       percent 0 to 100), stepped by its modal loop and closed. */
    void (*ProgressBegin)(const char* title);
    void (*ProgressShow)(const char* text, double percent);
    int32_t (*ProgressStep)(void);
    void (*ProgressEnd)(void);
} KRV_HostUISuite1;

AESDK_EXTERN_C_END

#endif
