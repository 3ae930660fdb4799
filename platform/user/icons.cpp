// LoadIcon, DrawIcon, DestroyIcon. A module's icon is loaded once and shared
// by every LoadIcon of the same name; the system's icons are stock objects,
// made on first use and never freed, so they are not counted as the program's.
#include "platform/user/icons.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/gdi/draw_target.h"
#include "platform/kernel/dbcs.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"
#include "platform/user/icon_image.h"
#include "platform/user/system_icons.h"
#include "platform/user/user.h"

namespace plat::user {

namespace {

// The record behind an HICON, owned by the handle table. A stock record has an empty key and is
// refused by DestroyIcon; a loaded one carries the key of its entry in Icons::loaded, so that
// destroying it can drop the entry too.
struct Icon {
    IconImage image;
    bool stock = false;
    std::string key;  // the module's cache entry
};

// The table holds the pictures, and both maps hold handles into it. A cached handle whose record
// had gone would be handed out as if it were live, so record and entry are dropped together.
struct Icons {
    HandleTable<Icon> table{ObjectKind::Icon};
    std::map<WORD, HICON> stock;
    std::map<std::string, HICON> loaded;  // by CacheKey
};

Icons& All() {
    static Icons icons;
    return icons;
}

HICON Add(IconImage image, bool stock, std::string key) {
    auto icon = std::make_unique<Icon>();
    icon->image = std::move(image);
    icon->stock = stock;
    icon->key = std::move(key);
    HICON handle(All().table.add(std::move(icon)));
    if (handle && stock) CountObject(ObjectKind::Icon, -1);
    return handle;
}

// A failed drawing is not remembered, so the next call for that id tries again.
HICON SystemIcon(WORD id) {
    Icons& all = All();
    if (auto it = all.stock.find(id); it != all.stock.end()) return it->second;
    auto image = DrawSystemIcon(id);
    if (!image) return HICON();
    HICON handle = Add(std::move(*image), true, {});
    if (handle) all.stock[id] = handle;
    return handle;
}

// The module's image and the name: an instance number may come back for
// another module once the first is gone.
std::string CacheKey(HINSTANCE instance, LPCSTR name) {
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(ModuleImageOf(instance))) + ":";
    // A numbered name keeps its number in the pointer value and must not be read as text, so it
    // leaves before the loop below. Number 5 in an image at 4194304 gives the key 4194304:#5.
    if (IS_INTRESOURCE(name)) return key + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    for (const char* c = name; *c; ++c) key += char(kernel::FoldCase(static_cast<unsigned char>(*c)));
    return key;
}

// The bytes of a resource, copied out so the resource can go at once.
std::optional<std::vector<std::uint8_t>> ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    HRSRC info = FindResource(instance, name, type);
    if (!info) return std::nullopt;
    HGLOBAL block = LoadResource(instance, info);
    if (!block) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(LockResource(block));
    std::optional<std::vector<std::uint8_t>> bytes;
    // The copy is made while the block is still locked. Null data leaves bytes without a value,
    // but the block is released either way.
    if (data) bytes.emplace(data, data + SizeofResource(instance, info));
    GlobalUnlock(block);
    FreeResource(block);
    return bytes;
}

// Goes from name to group, from group to image number, and from there to the RT_ICON resource with
// the pixels. A failure on the way returns null and caches nothing.
HICON ModuleIcon(HINSTANCE instance, LPCSTR name) {
    Icons& all = All();
    std::string key = CacheKey(instance, name);
    if (auto it = all.loaded.find(key); it != all.loaded.end()) return it->second;
    auto group = ResourceBytes(instance, name, RT_GROUP_ICON);
    if (!group) return HICON();
    auto id = ChooseIconFromGroup(*group);
    if (!id) return HICON();
    auto bytes = ResourceBytes(instance, MAKEINTRESOURCE(*id), RT_ICON);
    if (!bytes) return HICON();
    auto image = DecodeIconImage(*bytes);
    if (!image) return HICON();
    HICON handle = Add(std::move(*image), false, key);
    if (handle) all.loaded[key] = handle;
    return handle;
}

}  // namespace

void DestroyModuleIcons() {
    std::vector<HICON> doomed;
    // DestroyIcon erases from loaded, which would invalidate this loop's iterator, so the handles
    // are gathered first.
    for (auto& [key, handle] : All().loaded) doomed.push_back(handle);
    for (HICON icon : doomed) DestroyIcon(icon);
}

}  // namespace plat::user

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!name) return HICON();
    if (!instance)
        return IS_INTRESOURCE(name) ? plat::user::SystemIcon(WORD(reinterpret_cast<std::uintptr_t>(name))) : HICON();
    return plat::user::ModuleIcon(instance, name);
}

BOOL DestroyIcon(HICON icon) {
    auto& all = plat::user::All();
    plat::user::Icon* record = all.table.get(icon.value);
    if (!record || record->stock) return FALSE;
    // The key lives in the record, so the cache entry goes first. LoadIcon calls are not counted:
    // one DestroyIcon ends the shared handle for every caller, and the next LoadIcon decodes the
    // picture anew.
    all.loaded.erase(record->key);
    all.table.remove(icon.value);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    plat::user::Icon* record = plat::user::All().table.get(icon.value);
    auto target = plat::gdi::TargetOf(dc);
    if (!record || !target || !target->surface) return FALSE;
    const plat::user::IconImage& image = record->image;
    plat::Surface& surface = *target->surface;
    int left = target->originX + x, top = target->originY + y;
    plat::PixelRect area = plat::PixelRect{left, top, left + image.width, top + image.height}
                               .intersect(target->clip)
                               .intersect(surface.bounds());
    for (int sy = area.top; sy < area.bottom; ++sy) {
        std::uint32_t* row = surface.row(sy);
        for (int sx = area.left; sx < area.right; ++sx) {
            // Counted from the unclipped corner: with left at -10 and the clip starting at 0, the
            // first pixel drawn is column 10 of the picture.
            std::size_t at = std::size_t(sy - top) * std::size_t(image.width) + std::size_t(sx - left);
            if (image.opaque[at]) row[sx] = image.pixels[at];
        }
    }
    surface.markDirty(area);
    return TRUE;
}
