/* Custom user interface events (EVENT command): the record passed as the extra argument. */
#ifndef AESDK_PF_EVENT_H
#define AESDK_PF_EVENT_H

#include "aesdk/pf_types.h"

AESDK_EXTERN_C_BEGIN

typedef int32_t PF_WindowType;
enum {
    PF_Window_COMP = 0,
    PF_Window_LAYER = 1,
    PF_Window_EFFECT = 2
};

typedef struct PF_Context {
    uint32_t magic;
    PF_WindowType w_type;
    void* host_context; /* the host's own state for this window */
} PF_Context;
typedef PF_Context* PF_ContextH;

typedef int32_t PF_EventType;
enum {
    PF_Event_NEW_CONTEXT = 0,
    PF_Event_ACTIVATE = 1,
    PF_Event_DO_CLICK = 2,
    PF_Event_DRAG = 3,
    PF_Event_DRAW = 4,
    PF_Event_DEACTIVATE = 5,
    PF_Event_CLOSE_CONTEXT = 6,
    PF_Event_IDLE = 7,
    PF_Event_KEYDOWN = 8, /* ours */
    PF_Event_ADJUST_CURSOR = 9
};

typedef int32_t PF_Modifiers;
enum {
    PF_Mod_NONE = 0,
    PF_Mod_CMD_CTRL_KEY = 0x100,
    PF_Mod_SHIFT_KEY = 0x200,
    PF_Mod_CAPS_LOCK_KEY = 0x400,
    PF_Mod_OPT_ALT_KEY = 0x800,
    PF_Mod_MAC_CONTROL_KEY = 0x1000
};

typedef int32_t PF_CursorType;
enum {
    PF_Cursor_NONE = 0,
    PF_Cursor_ARROW = 1,       /* ours */
    PF_Cursor_CROSSHAIRS = 8,
    PF_Cursor_PEN_ADD = 40,    /* ours */
    PF_Cursor_PEN_DELETE = 41  /* ours */
};

typedef int32_t PF_EffectArea;
enum {
    PF_EA_NONE = 0,
    PF_EA_PARAM_TITLE = 1, /* ours */
    PF_EA_CONTROL = 2
};

enum {
    PF_EI_NONE = 0,
    PF_EI_DONT_DRAW = 0x1
};

enum {
    PF_EO_NONE = 0,
    PF_EO_HANDLED_EVENT = 0x1,
    PF_EO_UPDATE_NOW = 0x2,   /* ours */
    PF_EO_NEVER_UPDATE = 0x4  /* ours */
};

typedef struct PF_DoClickEventInfo {
    uint32_t when; /* milliseconds */
    PF_Point screen_point;
    int32_t num_clicks;
    PF_Modifiers modifiers;
    intptr_t continue_refcon[4]; /* carried by the host from a click to its drags */
    PF_Boolean send_drag;        /* set by the module to receive drags */
    PF_Boolean last_time;        /* set by the host on the release */
    uint8_t unused[6];
} PF_DoClickEventInfo;

typedef struct PF_AdjustCursorEventInfo {
    PF_Point screen_point;
    PF_Modifiers modifiers;
    PF_CursorType set_cursor;
} PF_AdjustCursorEventInfo;

typedef struct PF_DrawEventInfo {
    PF_LRect update_rect;
    int32_t depth;
    int32_t reserved;
} PF_DrawEventInfo;

typedef struct PF_KeyDownEventInfo {
    uint32_t when;
    PF_Point screen_point;
    int32_t key_code;
    PF_Modifiers modifiers;
} PF_KeyDownEventInfo;

typedef union PF_EventUnion {
    PF_DoClickEventInfo do_click;
    PF_DoClickEventInfo drag; /* drags carry the click record */
    PF_DrawEventInfo draw;
    PF_AdjustCursorEventInfo adjust_cursor;
    PF_KeyDownEventInfo key_down;
} PF_EventUnion;

typedef struct PF_EffectWindowInfo {
    PF_ParamIndex index; /* host index of the parameter the event concerns */
    PF_EffectArea area;
    PF_LRect current_frame; /* the control's frame, window coordinates */
    int32_t param_title_frame_width;
    int32_t reserved;
} PF_EffectWindowInfo;

/* Coordinate conversions of the context's window; any of them may be null. */
typedef struct PF_EventCallbacks {
    void* refcon;
    PF_Err (*layer_to_comp)(void* refcon, PF_ContextH context, int32_t curr_time,
                            uint32_t time_scale, PF_FixedPoint* point);
    PF_Err (*comp_to_layer)(void* refcon, PF_ContextH context, int32_t curr_time,
                            uint32_t time_scale, PF_FixedPoint* point);
    PF_Err (*source_to_frame)(void* refcon, PF_ContextH context, PF_FixedPoint* point);
    PF_Err (*frame_to_source)(void* refcon, PF_ContextH context, PF_FixedPoint* point);
} PF_EventCallbacks;

typedef struct PF_EventExtra {
    PF_ContextH contextH;
    PF_EventType e_type;
    int32_t reserved;
    PF_EventUnion u;
    PF_EffectWindowInfo effect_win;
    PF_EventCallbacks cbs;
    int32_t evt_in_flags;  /* PF_EI_... */
    int32_t evt_out_flags; /* PF_EO_... */
} PF_EventExtra;

AESDK_EXTERN_C_END

#endif
