#!/usr/bin/env python3
"""Writes the third-party notices of a Qt source tree (qtbase) to standard output.

Qt describes the third-party code it contains in qt_attribution.json files: name, version,
licence, copyright and the file with the licence text. This collects every one of them except
the code that a Windows build of Harvell does not link (other platforms, OpenGL, Vulkan, D-Bus),
with the full licence texts.

Usage: qt_third_party_notices.py QT_SOURCE_DIR
"""

import json
import os
import sys

# Parts of qtbase that are not in a Windows build without OpenGL, Vulkan and D-Bus.
NOT_LINKED = (
    "src/3rdparty/android",
    "src/3rdparty/angle",
    "src/3rdparty/freebsd",
    "src/3rdparty/forkfd",
    "src/3rdparty/gradle",
    "src/3rdparty/VulkanMemoryAllocator",
    "src/3rdparty/wasm",
    "src/3rdparty/xcb",
    "src/dbus",
    "src/gui/opengl",
    "src/gui/vulkan",
    "src/plugins/platforms/cocoa",
)


def attributions(source):
    for root, dirs, files in os.walk(source):
        dirs.sort()
        rel = os.path.relpath(root, source).replace(os.sep, "/")
        if any(rel == p or rel.startswith(p + "/") for p in NOT_LINKED):
            dirs[:] = []
            continue
        if "qt_attribution.json" in files:
            path = os.path.join(root, "qt_attribution.json")
            with open(path, encoding="utf-8") as f:
                # Qt's files have line breaks inside strings.
                data = json.loads(f.read(), strict=False)
            for entry in data if isinstance(data, list) else [data]:
                yield root, entry


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source = sys.argv[1]
    out = sys.stdout
    out.write("Third-party code in Qt\n")
    out.write("=" * 23 + "\n\n")
    out.write(
        "The Qt libraries linked into harvell.exe and harvell-cli.exe contain the following\n"
        "third-party code, each under the licence given with it.\n\n"
    )
    for root, entry in attributions(source):
        if entry.get("Type") == "build":
            continue
        name = entry.get("Name", entry.get("Id", "?"))
        out.write("-" * 78 + "\n")
        out.write(name + (" " + entry["Version"].strip() if entry.get("Version") else "") + "\n")
        if entry.get("Homepage"):
            out.write(entry["Homepage"] + "\n")
        out.write("Licence: " + entry.get("License", "?") + "\n")
        if entry.get("Copyright"):
            out.write(entry["Copyright"].strip() + "\n")
        files = entry.get("LicenseFiles") or (
            [entry["LicenseFile"]] if entry.get("LicenseFile") else []
        )
        for name in files:
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                out.write("\n" + f.read().strip() + "\n")
        out.write("\n")


if __name__ == "__main__":
    main()
