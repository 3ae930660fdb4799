// Finding, loading and locking a module's resources, and its strings.
#include <cstring>
#include <string_view>

#include "platform/kernel/dbcs.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"

namespace {

// A name or type as the caller gave it: a text, or a number (from
// MAKEINTRESOURCE or a text "#123").
struct Key {
    const char* text = nullptr;
    WORD id = 0;
};

Key KeyOf(LPCSTR p) {
    if (IS_INTRESOURCE(p)) return {nullptr, WORD(reinterpret_cast<std::uintptr_t>(p))};
    if (p[0] != '#' || p[1] == 0) return {p, 0};
    unsigned value = 0;
    for (const char* d = p + 1; *d; ++d) {
        if (*d < '0' || *d > '9' || value > 6553) return {p, 0};
        value = value * 10 + unsigned(*d - '0');
    }
    return value <= 0xFFFF ? Key{nullptr, WORD(value)} : Key{p, 0};
}

bool Matches(const char* text, WORD id, const Key& key) {
    if (key.text) return text && plat::kernel::CompareNoCase(text, key.text) == 0;
    return !text && id == key.id;
}

// HRSRC n is entry n - 1 of the instance's image.
const plat::ResourceEntry* EntryOf(HINSTANCE instance, HRSRC resource) {
    const plat::ModuleImage* image = plat::ModuleImageOf(instance);
    if (!image || !resource || resource.value > image->resources.size()) return nullptr;
    return &image->resources[resource.value - 1];
}

}  // namespace

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    const plat::ModuleImage* image = plat::ModuleImageOf(instance);
    if (!image) return HRSRC();
    const Key nameKey = KeyOf(name), typeKey = KeyOf(type);
    const auto& entries = image->resources;
    for (std::size_t i = 0; i < entries.size() && i < 0xFFFF; ++i) {
        const plat::ResourceEntry& e = entries[i];
        if (Matches(e.typeName, e.typeId, typeKey) && Matches(e.name, e.nameId, nameKey)) return HRSRC(WORD(i + 1));
    }
    return HRSRC();
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    static const unsigned char kNoData = 0;  // an empty resource still gets a block of its own
    const plat::ResourceEntry* e = EntryOf(instance, resource);
    return e ? plat::kernel::NewResourceBlock(e->data ? e->data : &kNoData, e->size) : HGLOBAL();
}

void* LockResource(HGLOBAL resource) { return GlobalLock(resource); }

// As on the platform: 0 when the resource was freed.
BOOL FreeResource(HGLOBAL resource) { return plat::kernel::FreeResourceBlock(resource) ? FALSE : TRUE; }

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    const plat::ResourceEntry* e = EntryOf(instance, resource);
    return e ? DWORD(e->size) : 0;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    const plat::ResourceEntry* e = EntryOf(instance, FindResource(instance, MAKEINTRESOURCE(id), RT_STRING));
    if (!e) return 0;
    const std::string_view text(reinterpret_cast<const char*>(e->data), e->size);
    std::size_t cut = 0;
    while (cut < text.size()) {
        const std::size_t next = cut + plat::kernel::CharSizeAt(text, cut);
        if (next > std::size_t(size - 1)) break;
        cut = next;
    }
    if (cut) std::memcpy(buffer, text.data(), cut);
    buffer[cut] = 0;
    return int(cut);
}
