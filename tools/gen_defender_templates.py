#!/usr/bin/env python3
"""Writes the defender templates under assets/templates/Defender/.

One family per ten levels shares its bullet, sounds and hit effect; inside a family only the
body art and the size change. Run again after changing a family; the files are generated.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")

# name, bullet art, bullet size, speed, shoot sound, hit sound, hit art, effect at the feet,
# extra effect piece ("scale" swells, "laser" draws a beam from the muzzle)
FAMILIES = [
    ("slinger", "bullet_stone", [20, 20], 700, "shoot_arrow", "hit_1", "hit_spark", False, None),
    ("archer", "bullet_arrow", [48, 12], 900, "shoot_arrow", "hit_1", "hit_spark", False, None),
    ("spearman", "bullet_bolt", [40, 10], 850, "shoot_arrow", "hit_2", "hit_spark", False, None),
    ("crossbow", "bullet_bolt", [40, 10], 1000, "shoot_arrow", "hit_2", "hit_spark", False, None),
    ("catapult", "bullet_stone", [28, 28], 600, "shoot_cannon", "hit_3", "hit_fire", True, "scale"),
    ("knight", "bullet_arrow", [48, 12], 900, "shoot_arrow", "hit_2", "hit_spark", False, None),
    ("mage", "bullet_orb", [28, 28], 750, "shoot_magic", "hit_3", "hit_magic", False, "scale"),
    ("ranger", "bullet_arrow", [48, 12], 1000, "shoot_arrow", "hit_1", "hit_spark", False, None),
    ("berserker", "bullet_stone", [26, 26], 800, "shoot_arrow", "hit_3", "hit_spark", True, "scale"),
    ("paladin", "bullet_orb", [32, 32], 800, "shoot_magic", "hit_2", "hit_ice", False, "scale"),
    ("sorcerer", "bullet_orb", [24, 24], 1400, "shoot_magic", "hit_3", "hit_magic", False, "laser"),
    ("dragoon", "bullet_fireball", [36, 24], 850, "shoot_cannon", "hit_3", "hit_fire", True, "scale"),
]

# The body's centre over the cell anchor. With the disc sizes below a unit stays inside its
# cell: over its own level label and under the label of the row above.
BODY_Y = 46
MUZZLE = [0, 80]


def effect(family):
    _, _, _, _, _, _, hit_art, _, extra = family
    comps = [
        {"type": "SpriteRenderer", "sprite": "art/battle/" + hit_art, "size": [64, 64],
         "sortingLayerName": "sprite"},
        {"type": "TimeAutoDestroy", "lifeTime": 0.35},
    ]
    node = {"name": "effect", "active": False, "components": comps}
    if extra == "scale":
        comps.append({"type": "BulletEffectScale", "scaleR": 1.5})
    if extra == "laser":
        # A 100-unit beam along y that the effect stretches from the muzzle.
        node["children"] = [{"name": "beam", "components": [
            {"type": "SpriteRenderer", "sprite": "art/battle/" + family[1], "size": [10, 100],
             "color": "#c9a6ffcc", "sortingLayerName": "sprite"}]}]
        comps.append({"type": "BulletEffectLaser", "bullet": "bullet:Bullet"})
    return node


def shot_light(bullet_size):
    """A glow around the shot and a streak behind it, white: the bullet tints them by skill."""
    w, h = bullet_size
    glow = max(48, round(2.8 * max(w, h)))
    length, thick = max(64, 3 * w), max(12, h)
    light = lambda name, art, size, pos: {"name": name, "position": pos, "components": [
        {"type": "SpriteRenderer", "sprite": "art/battle/" + art, "size": size,
         "sortingLayerName": "before", "sortingOrder": -1}]}
    return [light("trail", "bullet_trail", [length, thick], [round(-length / 2), 0]),
            light("glow", "bullet_glow", [glow, glow], [0, 0])]


def defender(level):
    family = FAMILIES[(level - 1) // 10]
    tier = (level - 1) % 10
    name = "defender_%03d" % level
    _, bullet_art, bullet_size, speed, shoot, hit, _, foot, _ = family
    size = 102 + tier
    attack = 0.6 + 0.01 * tier
    return {
        "name": name,
        "components": [
            {"type": "Defender", "skeParent": "skeParent", "body": "skeParent/body",
             "bulletObj": "bullet", "collider": ".:BattleCollider"},
            {"type": "BattleCollider", "radius": 52, "offset": [0, BODY_Y]},
        ],
        "children": [
            {"name": "skeParent", "children": [
                {"name": "body", "position": [0, BODY_Y], "components": [
                    {"type": "SpriteRenderer", "sprite": "art/units/" + name, "size": [size, size],
                     "sortingLayerName": "sprite"},
                    {"type": "SkeletonAnimation", "facing": -1, "animations": [
                        {"name": "normal", "duration": 1.2, "loop": True},
                        {"name": "attack", "duration": round(attack, 2), "loop": False,
                         "events": [{"name": "AttackShoot", "time": round(attack * 0.5, 3)}]},
                    ]},
                ]},
            ]},
            {"name": "bullet", "position": MUZZLE, "components": [
                {"type": "Bullet", "bulletSpeed": speed, "spEffect": "bullet/effect",
                 "spGlow": "bullet/sprite/glow:SpriteRenderer",
                 "spTrail": "bullet/sprite/trail:SpriteRenderer",
                 "effFoot": foot, "shootSound": shoot, "hitSound": hit},
            ], "children": [
                # The art points along +x; the bullet turns its up axis to the target.
                {"name": "sprite", "rotation": 90, "components": [
                    {"type": "SpriteRenderer", "sprite": "art/battle/" + bullet_art,
                     "size": bullet_size, "sortingLayerName": "before"}],
                 "children": shot_light(bullet_size)},
                effect(family),
            ]},
        ],
    }


def egg():
    look = lambda n: {"name": n, "position": [0, BODY_Y], "components": [
        {"type": "SpriteRenderer", "sprite": "art/battle/egg_" + n, "size": [96, 112],
         "sortingLayerName": "sprite"}]}
    return {
        "name": "DefenderEgg",
        "components": [{"type": "DefenderEgg", "spEggGold": "shell/gold",
                        "spEggSilver": "shell/silver", "spEggFlag": "shell/flag"}],
        "children": [{"name": "shell", "components": [{"type": "ClipAnimation", "clips": [
            {"name": "egg_idle", "loop": True, "keys": [
                {"time": 0, "scale": [1, 1]}, {"time": 0.4, "scale": [1.04, 0.96]},
                {"time": 0.8, "scale": [1, 1]}]},
            {"name": "egg_shake", "loop": False, "keys": [
                {"time": 0, "rotation": 0}, {"time": 0.08, "rotation": -14},
                {"time": 0.16, "rotation": 14}, {"time": 0.24, "rotation": -10},
                {"time": 0.32, "rotation": 10}, {"time": 0.45, "rotation": 0}]},
        ]}], "children": [look("gold"), look("silver"), look("flag")]}],
    }


def merge_effect():
    sprite = lambda n, art, size: {"name": n, "position": [0, BODY_Y], "components": [
        {"type": "SpriteRenderer", "sprite": "art/battle/" + art, "size": [size, size],
         "sortingLayerName": "before"}]}
    number = {"name": "number", "components": [
        {"type": "TextRenderer", "text": "Lv.1", "fontSize": 40, "bold": True,
         "color": "#ffd54f", "sortingLayerName": "before"}]}
    return {
        "name": "MergeEffect",
        "components": [{"type": "MergeEffect", "flash": "flash:SpriteRenderer",
                        "rays": "rays:SpriteRenderer", "number": "number:TextRenderer"}],
        "children": [sprite("rays", "merge_rays", 280), sprite("flash", "merge_flash", 170), number],
    }


def figure(level):
    """The defender drawn in a window (the new-defender celebration): the same art on the
    interface, with the idle and attack poses and nothing that fights."""
    name = "defender_%03d" % level
    attack = 0.6 + 0.01 * ((level - 1) % 10)
    return {
        "name": name,
        "components": [
            {"type": "RectTransform", "sizeDelta": [140, 140], "anchoredPosition": [0, 0]},
            {"type": "Image", "sprite": "art/units/" + name, "raycastTarget": False,
             "preserveAspect": True},
            {"type": "SkeletonAnimation", "facing": -1, "animations": [
                {"name": "normal", "duration": 1.2, "loop": True},
                {"name": "attack", "duration": round(attack, 2), "loop": False},
            ]},
            {"type": "DefenderUI", "graphic": ".:Image"},
        ],
    }


# The colour-blind tier badge: on the board at the disc's upper left, clear of the level
# label below and of the row above; in windows over the same corner of the picture.
MARK_BOARD = {"position": [-35, 81], "size": 32}
MARK_PICTURE = {"anchorMin": [0.02, 0.68], "anchorMax": [0.32, 0.98]}


def tier_mark_board():
    return {"name": "tierMark", "position": MARK_BOARD["position"], "components": [
        {"type": "SpriteRenderer", "sprite": "art/battle/tier_mark_0",
         "size": [MARK_BOARD["size"], MARK_BOARD["size"]], "sortingLayerName": "sprite"},
        {"type": "TierMark"}]}


def tier_mark_picture():
    return {"name": "tierMark", "components": [
        {"type": "RectTransform", "anchorMin": MARK_PICTURE["anchorMin"],
         "anchorMax": MARK_PICTURE["anchorMax"], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
        {"type": "Image", "sprite": "art/battle/tier_mark_0", "raycastTarget": False,
         "preserveAspect": True},
        {"type": "TierMark"}]}


def label():
    return {"name": "labelLevel", "components": [
        {"type": "TextRenderer", "text": "Lv.1", "fontSize": 22, "bold": True,
         "color": "#fff6d0", "sortingLayerName": "sprite"}]}


def write(path, tree, comment):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write("// " + comment + " Generated by tools/gen_defender_templates.py.\n")
        json.dump(tree, f, indent=2)
        f.write("\n")


def main():
    for level in range(1, 121):
        write("Defender/defender_%03d" % level, defender(level),
              "Defender level %d (%s)." % (level, FAMILIES[(level - 1) // 10][0]))
    for level in range(1, 121):
        write("DefenderUI/defender_%03d" % level, figure(level),
              "Defender level %d drawn in a window." % level)
    write("Defender/DefenderEgg", egg(), "The egg a new defender hatches from.")
    write("Defender/labelLevel", label(), "The level label under a defender.")
    write("Defender/tierMark", tier_mark_board(), "The colour-blind tier badge on a defender.")
    write("DefenderUI/tierMark", tier_mark_picture(),
          "The colour-blind tier badge on a defender picture.")
    write("Defender/MergeEffect", merge_effect(), "The flash and level pop where two defenders merge.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
