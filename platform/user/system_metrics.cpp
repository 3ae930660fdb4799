/*
 * Works out frame and caption sizes from the style bits and answers the size queries built on
 * them. NonClientInsets joins FrameWidth and HasCaption, and AdjustWindowRectEx grows a client
 * rectangle by the result.
 */
#include "platform/backend/backend.h"
#include "platform/user/metrics.h"
#include "platform/user/user.h"

namespace plat::user {

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a nonzero test would
// take a plain border for a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

int FrameWidth(DWORD style, DWORD exStyle) {
    // With both bits set the window has a caption and a thin border, unless WS_EX_DLGMODALFRAME
    // asks for the dialog frame.
    bool dialogFrame = (exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER));
    if (dialogFrame) return kDialogFrameWidth;
    return (style & WS_BORDER) ? kBorderWidth : 0;
}

Insets NonClientInsets(DWORD style, DWORD exStyle) {
    int frame = FrameWidth(style, exStyle);
    return {frame, frame + (HasCaption(style) ? kCaptionHeight : 0), frame, frame};
}

}  // namespace plat::user

int GetSystemMetrics(int index) {
    using namespace plat::user;
    switch (index) {
        case SM_CXSCREEN: return plat::CurrentBackend().screenWidth();
        case SM_CYSCREEN: return plat::CurrentBackend().screenHeight();
        case SM_CYCAPTION: return kCaptionHeight;
        case SM_CXBORDER:
        case SM_CYBORDER: return kBorderWidth;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return kDialogFrameWidth;
        case SM_CXICON:
        case SM_CYICON: return kIconSize;
        case SM_PENWINDOWS: return 0;  // no pen extension here
        default: return 0;
    }
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL /*menu*/, DWORD exStyle) {
    if (!rect) return FALSE;
    plat::user::Insets in = plat::user::NonClientInsets(style, exStyle);
    rect->left = short(rect->left - in.left);
    rect->top = short(rect->top - in.top);
    rect->right = short(rect->right + in.right);
    rect->bottom = short(rect->bottom + in.bottom);
    return TRUE;
}
