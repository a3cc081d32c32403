// SPDX-License-Identifier: MIT
// The five image sets of the game. The title scene switches between them
// (button 2), replacing "back", "player", "enemy" and "enemy2"; each set
// gets its own theme: a palette and a shape language, so the sets differ in
// more than hue. Every generator that draws a per-set sheet takes its colours
// from here, so the player, the enemies and the background of one set belong
// together.
#pragma once

#include "tools/artkit/artkit.h"

namespace artkit {

// The shape language of a set: how hulls and bodies are built.
enum class Motif {
    Sleek,    // smooth swept jets, round canopies
    Ember,    // heavy armour plates, flame vents, blunt noses
    Reef,     // soft organic fins and bubbles, sea creatures
    Crystal,  // faceted shards, sharp angles, gem cores
    Circuit,  // square modules, circuit lines, neon on black
};

struct Theme {
    const char* folder;  // under resource/: "image/", "image1/" ... "image4/"
    const char* name;    // for comments and previews
    Motif motif;

    // Background.
    Rgb spaceDeep;   // darkest sky
    Rgb spaceMid;    // the sky's lighter side of the gradient
    Rgb nebulaDark;  // nebula: shadow, body, bright wisps
    Rgb nebulaMid;
    Rgb nebulaBright;
    Rgb starTint;  // tint of the stars
    Rgb grid;      // faint guide lines, when the back has them

    // The player's ship.
    Rgb hullLight;
    Rgb hullMid;
    Rgb hullDark;
    Rgb trim;    // stripes, fins
    Rgb canopy;  // cockpit glass
    Rgb engine;  // exhaust flame
    Rgb damage;  // the damaged pose: sparks and scorch, always reads as hurt

    // Enemies (ten kinds take these as their base colours in turn).
    Rgb enemy[5];
    Rgb enemyEye;  // eyes and cores
    Rgb boss;      // the four big kinds
    Rgb bossCore;

    // The dark rim of every keyed silhouette in this set.
    Rgb outline;
};

// Set 0 is the one the game starts with.
inline constexpr Theme kThemes[5] = {
    {
        "image/",      "deep blue",
        Motif::Sleek,  hex(0x05081a),
        hex(0x0d1838), hex(0x140f3a),
        hex(0x3a2a7a), hex(0x7f6fd8),
        hex(0xbcd4ff), hex(0x1c2a5a),
        hex(0xf2f6ff), hex(0x9fb8e8),
        hex(0x4a5f9a), hex(0xff9a2e),
        hex(0x3fd6ff), hex(0xffc040),
        hex(0xff3b30), {hex(0xe0506a), hex(0x55c46a), hex(0xe8c040), hex(0x4f8fe8), hex(0xb060e0)},
        hex(0xffffff), hex(0x4a5aa8),
        hex(0xff5040), hex(0x0a0a1e),
    },
    {
        "image1/",     "ember",
        Motif::Ember,  hex(0x120406),
        hex(0x2a0a10), hex(0x300810),
        hex(0x8a1c28), hex(0xf07040),
        hex(0xffd0b0), hex(0x4a1418),
        hex(0xfff0d8), hex(0xe8a060),
        hex(0x8a4028), hex(0xffe040),
        hex(0x60e0ff), hex(0xfff080),
        hex(0x40a0ff), {hex(0xf06030), hex(0xd8c050), hex(0x9a6a48), hex(0xe04070), hex(0x70b0a0)},
        hex(0xfff4c0), hex(0x7a2a20),
        hex(0xffd040), hex(0x1a0604),
    },
    {
        "image2/",     "reef",
        Motif::Reef,   hex(0x021214),
        hex(0x06303a), hex(0x043838),
        hex(0x127a78), hex(0x5fe0c8),
        hex(0xc0fff0), hex(0x0a4040),
        hex(0xf0fff8), hex(0x70e0c0),
        hex(0x2a8a7a), hex(0xff70a0),
        hex(0xfff0a0), hex(0x80ffff),
        hex(0xff5030), {hex(0xff8060), hex(0xf0d070), hex(0xa080f0), hex(0xff60c0), hex(0x60a0ff)},
        hex(0x101820), hex(0x2a6a90),
        hex(0xfff070), hex(0x021010),
    },
    {
        "image3/",      "crystal",
        Motif::Crystal, hex(0x0c0618),
        hex(0x24103a),  hex(0x28103e),
        hex(0x7a2a9a),  hex(0xf08ae8),
        hex(0xffd8ff),  hex(0x3a1a50),
        hex(0xfff8ff),  hex(0xd8a8f0),
        hex(0x7040a0),  hex(0x60f0e0),
        hex(0xff60a0),  hex(0xa0fff0),
        hex(0xffe020),  {hex(0x60d0f0), hex(0xf0e070), hex(0xff70b0), hex(0x90f090), hex(0xc0a0ff)},
        hex(0x200830),  hex(0x5a3aa0),
        hex(0x60ffe0),  hex(0x12061c),
    },
    {
        "image4/",      "circuit",
        Motif::Circuit, hex(0x020404),
        hex(0x081410),  hex(0x06140e),
        hex(0x2a5a20),  hex(0xc8e040),
        hex(0xe0ffd0),  hex(0x18402a),
        hex(0xf8fff0),  hex(0xc0c8b8),
        hex(0x5a6458),  hex(0xff4080),
        hex(0xffe030),  hex(0x40ffe0),
        hex(0xff8020),  {hex(0xff4080), hex(0xffd030), hex(0x40c8ff), hex(0xa0ff50), hex(0xff8040)},
        hex(0x000000),  hex(0x3a4a40),
        hex(0xff3060),  hex(0x040806),
    },
};

}  // namespace artkit
