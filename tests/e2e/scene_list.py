"""The settings' scene list as the program offers it: its names in the list's order.

They come from sorane.xml, which the build makes from the scene registry (every scene with a name in
the settings and a short name), so that a test reaches a scene by its place in the sorted list and a
scene added later moves none of the tests."""
from xml.etree import ElementTree


def offered_scenes(xml_path):
    """(short name, name in the settings or None) of every scene with a short name, in the registry's order."""
    scenes = []
    for option in ElementTree.parse(xml_path).getroot().iter("option"):
        arg = option.get("arg-set", "")
        if not arg.startswith("--scene "):
            continue
        short = arg.removeprefix("--scene ")
        label, suffix = option.get("_label", ""), f" ({short})"
        scenes.append((short, label[:-len(suffix)] if label.endswith(suffix) else None))
    return scenes


def listed_scenes(xml_path):
    """The offered names, sorted as the list sorts them."""
    return sorted((name for _, name in offered_scenes(xml_path) if name), key=_list_order)


def _list_order(name):
    # Shift-JIS bytes, a single-byte letter without regard to case (never a double-byte one's trail).
    return b"".join(char.lower() if len(char) == 1 else char for char in (c.encode("cp932") for c in name))


def keys_to(names, name):
    """The keys that take the list from anywhere to `name`: Home, then Down to its place."""
    return ["Home"] + ["Down"] * names.index(name)
