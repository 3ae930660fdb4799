// A dialog resource: the frame and its controls, as the resource compiler
// writes it and the dialog manager reads it. Texts are CP932.
//
// Binary layout, little-endian, strings zero-terminated:
//   DWORD style, DWORD exStyle, WORD itemCount, short x, y, cx, cy,
//   caption, WORD pointSize (0 = no font given), faceName,
//   then per item: short x, y, cx, cy, WORD id, DWORD style, DWORD exStyle,
//   className, text.
// Nothing may follow the last item.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace plat {

struct DialogItem {
    int id = 0;             // sign-extended: -1 for a control without a number
    std::string className;  // upper case: "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX"
    std::string text;       // an icon control's is the icon's name, "#n" for a number
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units

    friend bool operator==(const DialogItem&, const DialogItem&) = default;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string caption;
    WORD pointSize = 0;
    std::string faceName;
    std::vector<DialogItem> items;  // in resource order, which is the tab order

    friend bool operator==(const DialogTemplate&, const DialogTemplate&) = default;
};

// Nothing for data that is truncated, has bytes after the last item or
// holds more than 255 items.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> data);

std::vector<unsigned char> SerializeDialogTemplate(const DialogTemplate& dialog);

}  // namespace plat
