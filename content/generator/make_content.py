#!/usr/bin/env python3
"""Writes the generated scene files under content/scenes/ from the modules beside this one.

Run it after changing the content; the JSON it writes is checked in, so the game needs no Python.
`--check` writes nothing and fails, naming the files, when a checked-in file differs from what the
generator makes (the test suite runs it). `citydrive check-scenes` checks the result.
"""
import pathlib
import sys

from gameplay import scene as gameplay_scene
from materials import MATERIALS
from places_level import scene as places_level_scene
from scene_json import compact


SCENES = pathlib.Path(__file__).resolve().parent.parent / "scenes"
# The test level of the places, played by the bot in the test suite.
PLACES_LEVEL = pathlib.Path(__file__).resolve().parents[2] / "tests" / "fixtures" / "places_level" / "scenes"
GENERATOR = "content/generator/make_content.py"


def outputs():
    """Each generated file's path and text."""
    materials = ("// Material colours of every scene, written by %s.\n" % GENERATOR
                 + compact({"materials": MATERIALS}) + "\n")
    return {
        SCENES / "gameplay.json": (
            "// The Gameplay scene, written by %s (edit the generator, not this file).\n" % GENERATOR
            + compact(gameplay_scene()) + "\n"),
        SCENES / "materials.json": materials,
        PLACES_LEVEL / "gameplay.json": (
            "// The places' test level in the Gameplay scene, written by %s (places_level.py).\n" % GENERATOR
            + compact(places_level_scene()) + "\n"),
        PLACES_LEVEL / "materials.json": materials,
    }


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit("usage: make_content.py [--check]")
    stale = []
    for path, text in outputs().items():
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(str(path))
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        sys.exit("out of date (run %s): %s" % (GENERATOR, ", ".join(stale)))


if __name__ == "__main__":
    main(sys.argv)
