#!/usr/bin/env python3
"""Checks what appstreamcli cannot know about Harvell's AppStream metainfo: its newest release
is the package's version, and its screenshot is the committed image at the size it states.

    check_metainfo.py METAINFO.xml VERSION SCREENSHOTS_DIR

Prints why and exits 1 when a check fails."""
import os
import struct
import sys
import xml.etree.ElementTree as ET


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG image")
    return struct.unpack(">II", head[16:24])


def problems(metainfo, version, screenshots):
    root = ET.parse(metainfo).getroot()
    releases = root.findall("releases/release")
    if not releases:
        yield "no release listed"
    elif releases[0].get("version") != version:
        yield f"the newest release is {releases[0].get('version')}, not {version}"
    images = root.findall("screenshots/screenshot/image")
    if not images:
        yield "no screenshot"
    for image in images:
        path = os.path.join(screenshots, os.path.basename(image.text.strip()))
        if not os.path.isfile(path):
            yield f"the screenshot {image.text.strip()} is not committed as {path}"
            continue
        try:
            size = png_size(path)
        except ValueError as error:
            yield str(error)
            continue
        stated = (int(image.get("width", 0)), int(image.get("height", 0)))
        if size != stated:
            yield f"{path} is {size[0]}x{size[1]}, the metainfo says {stated[0]}x{stated[1]}"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: check_metainfo.py METAINFO.xml VERSION SCREENSHOTS_DIR")
    found = list(problems(*sys.argv[1:]))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
