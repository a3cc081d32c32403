// SPDX-License-Identifier: MIT
// The enemy kinds by the numbers stage scripts (ENEMY, ENEMY_HP) and
// formation maps give them, named as the modders' guide names them. Kinds 1
// to 6 are the small ones, 15 to 18 the big ones, which alone can be bosses
// (they alone have a death sequence); 7 to 14 do not exist (no pattern, no
// sprite).
#pragma once

namespace EnemyKind {

constexpr int Drifter = 1;
constexpr int Turret = 2;
constexpr int Missile = 3;
constexpr int Dasher = 4;
constexpr int HomingSpinner = 5;
constexpr int Mine = 6;
constexpr int Hunter = 15;
constexpr int Gunship = 16;
constexpr int Carrier = 17;
constexpr int Lancer = 18;

constexpr int FirstSmall = Drifter;
constexpr int LastSmall = Mine;
constexpr int FirstBig = Hunter;
constexpr int LastBig = Lancer;

constexpr bool isSmall(int kind) {
    return kind >= FirstSmall && kind <= LastSmall;
}
constexpr bool isBig(int kind) {
    return kind >= FirstBig && kind <= LastBig;
}

}  // namespace EnemyKind
