// SPDX-License-Identifier: MIT
// The player's ship, one design per image-set motif, drawn with Cairo around
// the origin with the nose pointing to +x (the game turns the sprite towards
// the aim, 0 degrees being to the right). The art stays within a radius of 58
// pixels so it fits a 128 x 128 cell with room for the outline.
#pragma once

#include "tools/artkit/artkit.h"
#include "tools/artkit/themes.h"

namespace playerart {

enum class Pose {
    Cruise,   // first normal pose: long flame
    Pulse,    // second normal pose: short flame, lights lit
    Damaged,  // knocked: tilted, scorched, cracked, sparking, smoking
};

// Draws the ship in the pose; the caller places the origin at the cell centre.
void drawShip(cairo_t* cr, const artkit::Theme& theme, Pose pose);

// The decorative overlay the stage script can switch on: flowing fins and a
// veil tail drawn over the normal poses, transparent where the ship shows.
void drawFinOverlay(cairo_t* cr, const artkit::Theme& theme);

}  // namespace playerart
