#!/usr/bin/env python3
"""Writes the fuzz seeds that are made rather than copied: scrambled packs with zip64 records and
absurd declared sizes (scrambled with the build's key), small images (one declaring absurd
dimensions) and a settings database in the game's layout.
  make_seeds.py KEY CORPUS_ROOT"""
import io
import os
import sqlite3
import struct
import sys
import zipfile
import zlib

SCRAMBLED = 220  # the bytes the packs scramble at their start


def scramble(data: bytes, key: bytes) -> bytes:
    head = bytes(b ^ key[i % len(key)] for i, b in enumerate(data[:SCRAMBLED]))
    return head + data[SCRAMBLED:]


def zip_bytes(entries, zip64=False, method=zipfile.ZIP_DEFLATED) -> bytes:
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression=method) as z:
        for name, data in entries:
            with z.open(zipfile.ZipInfo(name), "w", force_zip64=zip64) as f:
                f.write(data)
    return out.getvalue()


def with_declared_size(data: bytes, size: int) -> bytes:
    """The first central directory entry (and its local header) claims `size` uncompressed bytes."""
    b = bytearray(data)
    cd = b.find(b"PK\x01\x02")
    struct.pack_into("<I", b, cd + 24, size & 0xFFFFFFFF)
    struct.pack_into("<I", b, 22, size & 0xFFFFFFFF)
    return bytes(b)


def png(width: int, height: int, color_type: int = 6, declared=None) -> bytes:
    """A PNG of one colour; `declared` puts other dimensions in its header than its pixels have."""
    channels = {0: 1, 2: 3, 6: 4}[color_type]
    rows = b"".join(b"\0" + bytes([200, 120, 40, 255][:channels]) * width for _ in range(height))
    w, h = declared or (width, height)

    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, color_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    key = sys.argv[1].encode()
    root = sys.argv[2]
    packs = os.path.join(root, "pack")
    os.makedirs(packs, exist_ok=True)
    # Padded past the scrambled bytes: the reader refuses shorter packs before anything else.
    table = b"# Id\tName\n" + b"\t1\t\tLevel01\n" * 40
    seeds = {
        "small.pack": zip_bytes([("DataTable/LevelTable.txt", table)]),
        "stored.pack": zip_bytes([("Config/GameConfig.txt", table)], method=zipfile.ZIP_STORED),
        "zip64.pack": zip_bytes([("Scene/Start.scene", table), ("Prefabs/Entity/Vehicle.prefab", b"{}" * 150)], True),
        "huge_declared.pack": with_declared_size(zip_bytes([("DataTable/UITable.txt", table)]), 0xFFFFFFF0),
        "stored_lie.pack": with_declared_size(zip_bytes([("a.txt", table)], method=zipfile.ZIP_STORED), 1 << 30),
    }
    for name, data in seeds.items():
        with open(os.path.join(packs, name), "wb") as f:
            f.write(scramble(data, key))

    images = os.path.join(root, "image")
    os.makedirs(images, exist_ok=True)
    for name, data in {"rgba.png": png(8, 8), "rgb.png": png(5, 3, 2), "grey.png": png(4, 4, 0),
                       "huge_declared.png": png(4, 4, declared=(60000, 60000))}.items():
        with open(os.path.join(images, name), "wb") as f:
            f.write(data)

    dbs = os.path.join(root, "settings_db")
    os.makedirs(dbs, exist_ok=True)
    path = os.path.join(dbs, "settings.db")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE settings (name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")
    rows = [("UserData.MONEY", 1, 120), ("UserData.GAME_LEVEL", 1, 3), ("Sound", 0, 1), ("Music.Volume", 2, 0.5),
            ("UserData.EXIT_TIME", 3, "2026-12-24 10:00:00"), ("COMPLETE_LEVELS", 3, '{"1":3,"2":1}'),
            ("Setting.Language", 3, "English"), ("AD2MONEY_LV", 1, 2)]
    db.executemany("INSERT INTO settings VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
