// Kernel and run-time services: profile files, files and directory search,
// memory blocks, resources, strings, and the C run-time services of the platform.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ctime>

#include "platform/types.h"

// Profile files. A bare file name means that file in the Windows directory.
// A file that is there but cannot be read (no permission, a folder, a link
// to another user's file, a name that is no path) gives the defaults, as a
// missing one does, and the reads leave errno saying why; after a read of a
// readable or missing file errno is 0.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
// FALSE leaves the reason in errno (ENOSPC, EROFS, EACCES, EISDIR, ENOENT,
// ENOTDIR, EINVAL for a name or value it refuses, ...).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Files
inline constexpr HFILE HFILE_ERROR = -1;
inline constexpr UINT OF_READ = 0x0000;
inline constexpr UINT OF_PARSE = 0x0100;  // only fills szPathName (the host path) and returns 0
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style);
UINT _lread(HFILE file, void* buffer, UINT count);
LONG _llseek(HFILE file, LONG offset, int origin);  // origin 0 start, 1 current, 2 end
HFILE _lclose(HFILE file);

// The run-time library's directory search. Attribute 0 finds normal files
// only; names are matched without regard to case and handed out in CP932; the
// name part may list patterns separated by ';' ("*.png;*.jpg"), a name that
// any of them matches is found once, all in one sorted order. A
// file whose name CP932 cannot express is handed out under an alias
// ("~1F2E3D4C.bmp") that OpenFile opens. Both return 0 on success. Matches
// come sorted by the names handed out; names beginning with '.' are hidden.
inline constexpr unsigned _A_NORMAL = 0x00;
inline constexpr unsigned _A_HIDDEN = 0x02;  // also find hidden entries
inline constexpr unsigned _A_SUBDIR = 0x10;  // also find directories
struct find_t {
    char reserved[21];  // the search in progress (an index into the layer's table)
    char attrib;
    unsigned short wr_time;
    unsigned short wr_date;
    long size;
    char name[256];  // longer than DOS's 13: host file names are long
};
unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* found);
unsigned _dos_findnext(find_t* found);
// Ends a search before it ran out (one that ran out has ended by itself).
unsigned _dos_findclose(find_t* found);

// Fills the memory with zeros in a way the compiler does not drop as a
// store that nothing reads: for a secret that is done with.
void SecureZeroMemory(void* memory, std::size_t size);

// Memory
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);   // also for a locked resource
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success
DWORD GlobalSize(HGLOBAL block);
HLOCAL LocalAlloc(UINT flags, UINT size);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);  // 0 on success

// Resources of a module (its instance handle). Names and types are texts or
// MAKEINTRESOURCE numbers; texts are matched without regard to case.
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCE(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCE(6);
inline const LPCSTR RT_GROUP_ICON = MAKEINTRESOURCE(14);
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// The string cut to the buffer and always terminated; its length in bytes.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Strings, double-byte aware: a trail byte is never taken for a letter.
int lstrcmpi(LPCSTR a, LPCSTR b);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrlen(LPCSTR s);
LPSTR lstrcpy(LPSTR dest, LPCSTR source);
LPSTR lstrcat(LPSTR dest, LPCSTR source);
LPSTR AnsiUpper(LPSTR s);  // in place; ASCII letters only
BOOL IsDBCSLeadByte(BYTE b);
LPSTR AnsiNext(LPCSTR s);
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);
// %s, %u, %d, %ld, %lu, %x, %X, %c and %%, with the flags '-' and '0', a width
// and a precision for %s; writes at most 1024 bytes as the platform did.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
// The text (CP932) on standard error, in UTF-8, as it stands: a message for a
// terminal or a daemon's log.
void OutputDebugString(LPCSTR text);

// C run-time services. time, sin and cos are the C library's own; rand and
// srand are replaced by the platform's generator (state * 214013 + 2531011,
// rand giving bits 16 to 30 of the state, 0 to 32767), so seeded runs repeat.
