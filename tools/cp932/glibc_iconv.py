"""The build machine's iconv (glibc), reached through ctypes, so the texts and
the tables are converted by the very converter GCC's -fexec-charset uses."""

import ctypes
import ctypes.util

_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]
_FAILED = ctypes.c_size_t(-1).value


class Converter:
    def __init__(self, source, target):
        self._cd = _libc.iconv_open(target.encode(), source.encode())
        if self._cd is None or self._cd == _FAILED:
            raise OSError(ctypes.get_errno(), f"iconv cannot convert {source} to {target}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        _libc.iconv_close(self._cd)

    def convert(self, data, strict=False):
        """The converted bytes, or None when iconv refuses any of them (strict:
        or could only approximate one)."""
        _libc.iconv(self._cd, None, None, None, None)  # a fresh shift state
        out = ctypes.create_string_buffer(len(data) * 4 + 16)
        in_ptr = ctypes.c_char_p(data)
        in_left = ctypes.c_size_t(len(data))
        out_ptr = ctypes.cast(out, ctypes.c_char_p)
        out_left = ctypes.c_size_t(len(out))
        result = _libc.iconv(self._cd, ctypes.byref(in_ptr), ctypes.byref(in_left), ctypes.byref(out_ptr),
                             ctypes.byref(out_left))
        if result == _FAILED or in_left.value or (strict and result != 0):
            return None
        flushed = _libc.iconv(self._cd, None, None, ctypes.byref(out_ptr), ctypes.byref(out_left))
        if flushed == _FAILED:
            return None
        return out.raw[:len(out) - out_left.value]
