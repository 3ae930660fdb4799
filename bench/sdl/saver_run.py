"""What the saver benches share: starting `sorane /s` under an Xvfb with a
profile of its own, measuring a process's CPU and memory, and watching for the
first window the saver maps."""
import ctypes
import os
import subprocess
import tempfile
import time

from e2e_bench import cpu_seconds  # noqa: F401  (re-exported for the benches)


def start_saver(program, display, workdir, profile="", **env_extra):
    """`program /s` with `profile` as the lines of its section, output discarded."""
    windir = tempfile.mkdtemp(prefix="windows-", dir=workdir)
    with open(os.path.join(windir, "sorane.ini"), "w", encoding="cp932") as f:
        f.write("[ScreenSaver.Bomb]\n" + profile)
    env = {k: v for k, v in os.environ.items() if not k.startswith("SORANE_")}
    env.update(DISPLAY=display, SORANE_WINDIR=windir, XDG_RUNTIME_DIR=workdir, SDL_AUDIODRIVER="dummy")
    env.update(env_extra)
    return subprocess.Popen([program, "/s"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    if proc.poll() is None:
        proc.kill()
    proc.wait()


def peak_memory_mb(pid):
    """The process's peak resident set (VmHWM), in MB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class _XEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class MapWatch:
    """Another X client that sees top-level windows being mapped."""

    MAP_NOTIFY, SUBSTRUCTURE_NOTIFY_MASK = 19, 1 << 19

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        self.x.XSelectInput(self.display, self.x.XDefaultRootWindow(self.display), self.SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.display, 0)

    def wait_for_map(self, timeout):
        """The monotonic time the next window was mapped, None after `timeout` s."""
        end = time.monotonic() + timeout
        event = _XEvent()
        while time.monotonic() < end:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, ctypes.byref(event))
                if event.type == self.MAP_NOTIFY:
                    return time.monotonic()
            time.sleep(0.0002)
        return None

    def close(self):
        self.x.XCloseDisplay(self.display)
