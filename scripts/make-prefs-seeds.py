#!/usr/bin/env python3
"""Writes the seed corpus of the preference-store fuzz target (fuzz/corpus/prefs_store/).

Each seed is the target's input: 4 bytes (little-endian) giving the store file's length, the store
file, then its write-ahead log. The stores have the game's table; one keeps its last sets in the log
only, as a store does when the game is killed before a checkpoint.
"""
import os
import shutil
import sqlite3
import struct
import sys
import tempfile

TABLE = ("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL,"
         " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), value) WITHOUT ROWID")
ENTRIES = [("TotalCoins", 0, 100), ("TotalLevelUnlock", 0, 3), ("window.volume", 1, 0.75),
           ("unlockModeCHeck0", 2, "true"), ("UnlockColor0Truck", 0, 1), ("Big", 0, 9999999999),
           ("NotANumber", 1, None)]


def seed(store, wal=b""):
    return struct.pack("<I", len(store)) + store + wal


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main(out):
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp()
    try:
        # A checkpointed store: everything in the main file.
        db = os.path.join(work, "full.sqlite3")
        con = sqlite3.connect(db)
        con.execute("PRAGMA journal_mode = WAL")
        con.execute(TABLE)
        con.executemany("INSERT INTO preferences VALUES (?, ?, ?)", ENTRIES)
        con.commit()
        con.close()
        seeds = {"store": seed(read(db))}

        # The last sets in the log only: copy the files while the connection still holds them.
        db = os.path.join(work, "wal.sqlite3")
        con = sqlite3.connect(db)
        con.execute("PRAGMA journal_mode = WAL")
        con.execute("PRAGMA wal_autocheckpoint = 0")
        con.execute(TABLE)
        con.commit()
        con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        for key, kind, value in ENTRIES:
            con.execute("INSERT OR REPLACE INTO preferences VALUES (?, ?, ?)", (key, kind, value))
            con.commit()
        seeds["store_with_log"] = seed(read(db), read(db + "-wal"))
        con.close()

        # A table of ours in another shape, and a database of another program.
        for name, sql in (("other_shape", "CREATE TABLE preferences (key TEXT, value)"),
                          ("foreign", "CREATE TABLE scores (player TEXT, points INTEGER)")):
            db = os.path.join(work, name + ".sqlite3")
            con = sqlite3.connect(db)
            con.execute(sql)
            con.commit()
            con.close()
            seeds[name] = seed(read(db))
        seeds["empty"] = b""
        seeds["text"] = seed(b"TotalCoins=100\n")
        for name, data in seeds.items():
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus",
                                                             "prefs_store"))
