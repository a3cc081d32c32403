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

    // The player's ship. Its whites lean warm: the enemy bullets are sky blue
    // in every set, and a blue-white hull looks like them in some kinds of
    // colour vision.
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
        hex(0xf2ffef), hex(0xc8e4e4),
        hex(0xa0bcc0), hex(0xff9a2e),
        hex(0x3fd6ff), hex(0xffc040),
        hex(0xff3b30), {hex(0xc8284a), hex(0xb02020), hex(0xc84818), hex(0x982418), hex(0xb83020)},
        hex(0xffffff), hex(0x8a1420),
        hex(0xff5040), hex(0x0a0a1e),
    },
    {
        "image1/",     "ember",
        Motif::Ember,  hex(0x120406),
        hex(0x2a0a10), hex(0x300810),
        hex(0x8a1c28), hex(0xf07040),
        hex(0xffd0b0), hex(0x4a1418),
        hex(0xffffe3), hex(0xe8ecc0),
        hex(0xb8c0a4), hex(0x40a0ff),
        hex(0x60e0ff), hex(0xc0f0ff),
        hex(0x40a0ff), {hex(0xd84818), hex(0xb83018), hex(0x802818), hex(0xc02050), hex(0xa02818)},
        hex(0xfff4c0), hex(0x601810),
        hex(0xff7030), hex(0x1a0604),
    },
    {
        "image2/",     "reef",
        Motif::Reef,   hex(0x021214),
        hex(0x06303a), hex(0x043838),
        hex(0x127a78), hex(0x5fe0c8),
        hex(0xc0fff0), hex(0x0a4040),
        hex(0xf0ffec), hex(0xb0fcd4),
        hex(0x88ccac), hex(0xff70a0),
        hex(0xfff0a0), hex(0x80ffff),
        hex(0xff5030), {hex(0xe83a38), hex(0xc83828), hex(0xa83020), hex(0xc83830), hex(0x901830)},
        hex(0x101820), hex(0x5a2010),
        hex(0xff6040), hex(0x021010),
    },
    {
        "image3/",      "crystal",
        Motif::Crystal, hex(0x0c0618),
        hex(0x24103a),  hex(0x28103e),
        hex(0x7a2a9a),  hex(0xf08ae8),
        hex(0xffd8ff),  hex(0x3a1a50),
        hex(0xfffff3),  hex(0xecf0d8),
        hex(0xb4bca8),  hex(0x60f0e0),
        hex(0x80f0c0),  hex(0xa0fff0),
        hex(0xffe020),  {hex(0xe06040), hex(0xf07a50), hex(0xe85a48), hex(0xc04030), hex(0xd86a40)},
        hex(0x200830),  hex(0xa02840),
        hex(0xff6080),  hex(0x12061c),
    },
    {
        "image4/",      "circuit",
        Motif::Circuit, hex(0x020404),
        hex(0x081410),  hex(0x06140e),
        hex(0x2a5a20),  hex(0xc8e040),
        hex(0xe0ffd0),  hex(0x18402a),
        hex(0xfff3e0),  hex(0xecd4c8),
        hex(0xb8a498),  hex(0x40d0a0),
        hex(0x40e0ff),  hex(0x40ffe0),
        hex(0xff8020),  {hex(0xe01838), hex(0xe04818), hex(0xc01828), hex(0xe02850), hex(0xb83010)},
        hex(0x000000),  hex(0x401010),
        hex(0xff3060),  hex(0x040806),
    },
};

}  // namespace artkit
