#!/usr/bin/env python3
# Draws the cursors and toolbar pictures of the picture control and writes them with their
# manifest. The drawing
# helpers are the GUI framework's own, so the cursors look like the framework's.

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "cmake"))

from resource_pictures import cursor, toolbar_art_picture, write_resources  # noqa: E402

_spec = importlib.util.spec_from_file_location(
    "framework_resources", os.path.join(HERE, "..", "..", "KVF", "resources", "generate_resources.py"))
framework = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(framework)


def grabbing_hand(x, y):
    """A closed hand seen from above: the knuckles of four curled fingers over the palm."""
    if 8 <= x <= 23 and 12 <= y <= 24:  # palm
        return True
    if 8 <= x <= 23 and 8 <= y <= 11:  # curled fingers, one gap between each
        return (x - 8) % 4 != 3
    return 4 <= x <= 7 and 14 <= y <= 19  # thumb


# 16 x 16 toolbar pictures of the picture control's tools, one character a pixel in the framework's
# standard toolbar colours: light grey (".") is transparent, black ("k") the button text colour.
TOOLBAR_PICTURES = [
    ("KVF_MagnifyingGlassToolbarButtonBitmap", [
        "................", "....kkkk........", "..kkwwwwkk......", "..kwwwwwwk......",
        ".kwwwwwwwwk.....", ".kwwwwwwwwk.....", ".kwwwwwwwwk.....", ".kwwwwwwwwk.....",
        "..kwwwwwwk......", "..kkwwwwkk......", "....kkkkkkk.....", "..........kkk...",
        "...........kkk..", "............kkk.", ".............kk.", "................"]),
    ("KVPICxKVF_PanTool_ToolbarButton", [
        "................", "......kk.kk.....", ".....kwwkwwk....", ".....kwwkwwkk...",
        "..kk.kwwkwwkwk..", ".kwwkkwwkwwkwk..", ".kwwwkwwwwwwwk..", "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwk...", "....kwwwwwwwk...",
        "....kwwwwwwk....", ".....kwwwwwk....", ".....kkkkkkk....", "................"]),
    ("KVPICxKVF_PanTool_FourArrows_ToolbarButton", [
        ".......kk.......", "......kkkk......", ".....kkkkkk.....", ".......kk.......",
        "..k....kk....k..", ".kk....kk....kk.", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk",
        ".kk....kk....kk.", "..k....kk....k..", ".......kk.......", ".......kk.......",
        ".....kkkkkk.....", "......kkkk......", ".......kk.......", "................"]),
    ("KVPICxKVF_DisplayPropertiesTool_ToolbarButton", [
        "k...............", "kk..............", "kwk.............", "kwwk............",
        "kwwwk...........", "kwwwwk...kkkk...", "kwwwwwk.kk..kk..", "kwwkkkk.....kk..",
        "kwk.kk.....kk...", "kk...kk...kk....", "k....kk...kk....", "................",
        "..........kk....", "..........kk....", "................", "................"]),
    ("KVPICxKVF_EditPropertiesTool_ToolbarButton", [
        "k...............", "kk..............", "kwk.........kk..", "kwwk.......kyyk.",
        "kwwwk.....kyyk..", "kwwwwk...kyyk...", "kwwwwwk.kyyk....", "kwwkkkkkyyk.....",
        "kwk.kkkyyk......", "kk...kgyk.......", "k....kggk.......", ".....kkk........",
        "................", "................", "................", "................"]),
    ("KVPICxKVF_HomeView_ToolbarButton", [
        "................", ".......kk.......", "......kwwk......", ".....kwwwwk.....",
        "....kwwwwwwk....", "...kwwwwwwwwk...", "..kwwwwwwwwwwk..", ".kkkwwwwwwwwkkk.",
        "...kwwwwwwwwk...", "...kwwkkkwwwk...", "...kwwkrkwwwk...", "...kwwkrkwwwk...",
        "...kwwkrkwwwk...", "...kkkkkkkkkk...", "................", "................"]),
]


def resources():
    for name, art in TOOLBAR_PICTURES:
        yield name + ".dib", toolbar_art_picture(art)
    yield "KVPICxKVF_GrabbingHandCursor.cur", cursor(framework.outlined(grabbing_hand), (15, 15))
    yield "KVPICxKVF_MagnifyingGlassCursor.cur", cursor(framework.outlined(framework.magnifier), (12, 12))
    yield "KVPICxKVF_DisplayPropertiesCursor.cur", cursor(
        framework.outlined(framework.combine(framework.arrow, framework.question)), (1, 1))


def main():
    write_resources(HERE, "the picture control", "generate_resources.py", resources())


if __name__ == "__main__":
    main()
