#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/: small, valid inputs of
each kind and a few that are wrong on purpose, from which the fuzzer mutates. Files named
"regression-*" are kept inputs that once found a fault; this script never touches them.

Run: python3 fuzz/make_seeds.py   (standard library only)
"""

import base64
import datetime
import io
import json
import pathlib
import plistlib
import struct
import warnings
import zipfile
import zlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

# A 16 x 8 colour JPEG (4:2:0, quality 50) and its progressive 4:4:4 form, made with libjpeg-turbo.
JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19i"
    "Z2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2Nj"
    "Y2NjY2NjY2P/wAARCAAIABADASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUF"
    "BAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVW"
    "V1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi"
    "4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAEC"
    "AxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVm"
    "Z2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq"
    "8vP09fb3+Pn6/9oADAMBAAIRAxEAPwChb6F0+StO30Lp8lFFZ1cTU7nPl+Lq6an/2Q==")
PROGRESSIVE_JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19i"
    "Z2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2Nj"
    "Y2NjY2NjY2P/wgARCAAIABADAREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAABP/EABUBAQEAAAAAAAAAAAAAAAAAAAME/9oA"
    "DAMBAAIQAxAAAAE6Aor/AP/EABYQAAMAAAAAAAAAAAAAAAAAAAACA//aAAgBAQABBQJYCwP/xAAVEQEBAAAAAAAAAAAAAAAAAAAD"
    "AP/aAAgBAwEBPwE3je//xAAWEQADAAAAAAAAAAAAAAAAAAAAAQP/2gAIAQIBAT8BdR1P/8QAFBABAAAAAAAAAAAAAAAAAAAAEP/a"
    "AAgBAQAGPwI//8QAFRABAQAAAAAAAAAAAAAAAAAAAGH/2gAIAQEAAT8hgg//2gAMAwEAAgADAAAAEIP/xAAVEQEBAAAAAAAAAAAA"
    "AAAAAAAAYf/aAAgBAwEBPxCij//EABQRAQAAAAAAAAAAAAAAAAAAABD/2gAIAQIBAT8QP//EABUQAQEAAAAAAAAAAAAAAAAAAAAx"
    "/9oACAEBAAE/EIsX/9k=")


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


# Pictures ---------------------------------------------------------------------------------------

def png_chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def adam7_rows(rows, width, pixel_bytes):
    # The seven passes of an interlaced picture, each a list of rows; empty passes have no rows.
    passes = []
    for x0, y0, dx, dy in ADAM7:
        for y in range(y0, len(rows), dy):
            row = b"".join(rows[y][x * pixel_bytes:(x + 1) * pixel_bytes] for x in range(x0, width, dx))
            if row:
                passes.append(row)
    return passes


def png(width, height, colour_type, bit_depth, rows, extra=b"", interlace=0):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, interlace)
    if interlace:
        rows = adam7_rows(rows, width, 3)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra
            + png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def rgba_png(width, height, extra=b""):
    rows = [b"".join(bytes((x * 60 % 256, y * 60 % 256, 200, 255 if x else 80)) for x in range(width))
            for y in range(height)]
    return png(width, height, 6, 8, rows, extra)


def jpeg_with_segments(*segments):
    # Segments go right after the start-of-image marker, before the JFIF header's successors.
    return JPEG[:2] + b"".join(segments) + JPEG[2:]


def segment(marker, payload):
    return bytes((0xFF, marker)) + struct.pack(">H", len(payload) + 2) + payload


def exif_orientation(value, big_endian=True):
    order = ">" if big_endian else "<"
    tiff = (b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 8)
    tiff += struct.pack(order + "H", 1) + struct.pack(order + "HHIHH", 0x0112, 3, 1, value, 0) + struct.pack(order + "I", 0)
    return segment(0xE1, b"Exif\0\0" + tiff)


def icc_chunks(profile, count):
    size = -(-len(profile) // count)
    return b"".join(segment(0xE2, b"ICC_PROFILE\0" + bytes((index + 1, count)) + profile[index * size:(index + 1) * size])
                    for index in range(count))


def gif_1x1():
    return (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff"
            b"!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


def bmp_2x2():
    pixels = b"\x00\x00\xff\xff\xff\xff\x00\x00" * 2
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def pictures():
    srgb = png_chunk(b"sRGB", b"\0")
    gamma = png_chunk(b"gAMA", struct.pack(">I", 45455))
    grey16 = png(3, 2, 0, 16, [struct.pack(">3H", 0, 30000, 65535)] * 2)
    palette = png(4, 1, 3, 2, [b"\x1b"], png_chunk(b"PLTE", b"\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff")
                  + png_chunk(b"tRNS", b"\x00\x80"))
    interlaced = png(3, 3, 2, 8, [bytes(range(y * 9, y * 9 + 9)) for y in range(3)], interlace=1)
    tall_frame = png(2, 480, 2, 8, [b"\x10\x20\x30\x40\x50\x60"] * 480)
    return {
        "rgba.png": rgba_png(3, 2, srgb),
        "gamma.png": rgba_png(2, 2, gamma),
        "grey16.png": grey16,
        "palette.png": palette,
        "interlaced.png": interlaced,
        "frame-480.png": tall_frame,
        "plain.jpg": JPEG,
        "progressive.jpg": PROGRESSIVE_JPEG,
        "rotated.jpg": jpeg_with_segments(exif_orientation(6)),
        "mirrored-little-endian.jpg": jpeg_with_segments(exif_orientation(2, big_endian=False)),
        "icc.jpg": jpeg_with_segments(icc_chunks(b"not really a profile, in three chunks", 3)),
        "truncated.jpg": JPEG[: len(JPEG) * 2 // 3],
        "picture.gif": gif_1x1(),
        "picture.bmp": bmp_2x2(),
    }


# Archives ---------------------------------------------------------------------------------------

def archive(entries, method=zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    warnings.simplefilter("ignore", UserWarning)  # a name twice is the point of one seed
    with zipfile.ZipFile(buffer, "w", method) as zip_file:
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                zip_file.writestr(entry, b"/target")
            else:
                name, data = entry
                # A fixed time, so that the seeds come out the same on every run.
                info = zipfile.ZipInfo(name, date_time=(2011, 3, 8, 15, 5, 30))
                info.compress_type = method
                zip_file.writestr(info, data)
    return buffer.getvalue()


def symbolic_link(name):
    info = zipfile.ZipInfo(name, date_time=(2011, 3, 8, 15, 5, 30))
    info.create_system = 3
    info.external_attr = (0o120777 << 16)
    return info


def archives():
    picture = rgba_png(3, 2)
    good = archive([("one.png", picture), ("two.jpg", JPEG)])
    damaged = bytearray(archive([("one.png", picture)], zipfile.ZIP_STORED))
    damaged[40] ^= 0xFF  # inside the stored data: the CRC no longer matches
    return {
        "two-pictures.zip": good,
        "stored.zip": archive([("one.png", picture)], zipfile.ZIP_STORED),
        "odd-names.zip": archive([("folder/", b""), ("folder/inner.png", picture), ("../escape.png", picture),
                                  ("/absolute.png", picture), ("empty.png", b""), ("twice.png", picture),
                                  ("twice.png", JPEG), symbolic_link("link.png"), ("kept.png", picture)]),
        "bad-crc.zip": bytes(damaged),
        "truncated.zip": good[: len(good) // 2],
        "bzip2.zip": archive([("one.png", picture)], zipfile.ZIP_BZIP2),
        "empty.zip": archive([]),
    }


# Property lists and string tables -----------------------------------------------------------------

PREFERENCES = {
    "CURRENT_VERSION": "1.1.0",
    "count": 3,
    "negative": -7,
    "ratio": 0.75,
    "enabled": True,
    "token": b"\x00\x01\xfe",
    "since": datetime.datetime(2011, 3, 8, 15, 5, 30),
    "recent": ["summer.zip", 2, {"nested": False}],
}


def property_lists():
    xml = plistlib.dumps(PREFERENCES, fmt=plistlib.FMT_XML)
    binary = plistlib.dumps(PREFERENCES, fmt=plistlib.FMT_BINARY)
    return {
        "preferences.plist": xml,
        "preferences.bplist": binary,
        "array.plist": plistlib.dumps(["a", 1, 2.5]),
        "unclosed.plist": xml[: len(xml) // 2],
        "truncated.bplist": binary[:-9],
        "not-a-plist.txt": "hello",
    }


def string_tables():
    strings = ('/* A comment. */\n"main.title" = "Pindrel";\n// a line comment\n'
               '"escapes" = "quote \\" backslash \\\\ newline \\n tab \\t \\U00e9 \\u263A";\n'
               '"empty" = "";\n')
    return {
        "texts.strings": strings,
        "texts-plist.strings": plistlib.dumps({"main.title": "Pindrel", "count": 2}),
        "unterminated-comment.strings": '"a" = "b"; /* never closed',
        "missing-semicolon.strings": '"a" = "b"\n"c" = "d";',
        "surrogate.strings": '"a" = "\\UD800";',
    }


# The package list -----------------------------------------------------------------------------------

def package_lists():
    listed = [{"filename": "summer.zip", "size": "1.2 MB", "description": "Beach", "type": 1},
              {"filename": "frames.zip", "size": 850, "description": "Wood", "type": "2"},
              {"filename": "stickers.zip", "size": 1.5, "description": "Fun \u00e9 \U0001F600", "type": 3.9}]
    odd = [1, "x", None, [], {"filename": "../evil.zip"}, {"filename": ".zip"}, {"filename": 7},
           {"filename": "big.zip", "type": 1e20, "size": -0.0}, {"filename": "plus.zip", "type": " +12abc"}]
    return {
        "list.json": json.dumps(listed, ensure_ascii=False),
        "escaped.json": json.dumps(listed),
        "odd-elements.json": json.dumps(odd),
        "empty.json": "[]",
        "object.json": '{"filename": "a.zip"}',
        "lone-surrogate.json": '[{"filename": "a.zip", "description": "\\ud800"}]',
        "deep.json": "[" * 1100 + "]" * 1100,
        "huge-number.json": '[{"filename": "a.zip", "type": 1e400}]',
    }


def main():
    for target, files in {
        "package_list": package_lists(),
        "package_archive": archives(),
        "ads_installation": {name: data for name, data in archives().items()
                             if name in ("two-pictures.zip", "odd-names.zip", "bad-crc.zip", "truncated.zip")},
        "property_list": property_lists(),
        "string_table": string_tables(),
        "picture": pictures(),
        "thumbnail": {name: data for name, data in pictures().items()
                      if name in ("rgba.png", "frame-480.png", "plain.jpg", "rotated.jpg", "picture.gif")},
    }.items():
        for name, data in files.items():
            write(target, name, data)


if __name__ == "__main__":
    main()
