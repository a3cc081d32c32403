-- SPDX-License-Identifier: MIT
-- HARD: "Undertow"
--
-- Rank 1 again, but everything comes quicker (short fade-ins), in larger
-- groups and with more hit points, and the clock holds less. A gunship
-- without a shield roams one wave as a heavy; the hunter (kind 15) is the
-- mid-boss: it answers every reflection with a ring of sixteen missiles
-- and slips away to the far corner when it is hit hard, and its missiles
-- are the best chain material of the game. The lancer ends the stage.
--
-- The clock: 60 seconds at most, for about three minutes of play: the
-- waves drain it, the hunter's chains pay it back, and the lancer has to be
-- beaten on what is left. A hit costs 4 s, and 1 s more every third of a
-- second while the player reels.

-- Ends this turn; the next one comes `frames` frames later.
local function wait(frames)
  WAIT(frames)
  coroutine.yield()
end

-- Ends this turn; the next one comes after `frames` frames, or as soon as
-- at most one enemy is left on the screen.
local function waitClear(frames)
  WAIT2(frames)
  coroutine.yield()
end

---------------------------------------------------------------------------
-- Rules of the stage
---------------------------------------------------------------------------
RANK(1)
LIMIT(60)
-- A last-chance item carrier when the clock runs down past 5 s.
BANANA(5)
DMG1_VAL(4)
DMG2_VAL(1)
DMG2_TIME(20)
TIMER_REFLECT(2)
TIMER_ATTACK(7)

ENEMY_HP(1, 20)    -- drifter
ENEMY_HP(2, 40)    -- turret
ENEMY_HP(3, 10)    -- missile
ENEMY_HP(4, 40)    -- dasher
ENEMY_HP(5, 40)    -- homing spinner
ENEMY_HP(6, 30)    -- mine
ENEMY_HP(15, 5000) -- the hunter, mid-boss: its own missiles feed the chains
ENEMY_HP(16, 2200) -- the gunship, here a heavy without a shield
ENEMY_HP(17, 2500) -- carrier (not in this stage)
ENEMY_HP(18, 2200) -- the lancer, boss

APPEAR(60)
BGM("stage3.ogg")

---------------------------------------------------------------------------
-- Openers
---------------------------------------------------------------------------
-- The turret fortress.
wait(30)
FMF("fortress.fmf")
waitClear(1800)

-- A wall of dashers with turrets at its ends and drifters below.
wait(45)
FMF("wall.fmf")
waitClear(1800)

-- A ring of mines around the middle with drifters between them.
wait(45)
ENEMY(6, 320, 90)
ENEMY(6, 470, 240)
ENEMY(6, 320, 390)
ENEMY(6, 170, 240)
ENEMY(1, 215, 135)
ENEMY(1, 425, 135, 1)
ENEMY(1, 215, 345)
ENEMY(1, 425, 345)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 1: dashers and spinners together, from all four sides.
---------------------------------------------------------------------------
wait(45)
ENEMY(4, 320, 60)
ENEMY(4, 320, 420)
ENEMY(5, 60, 240)
ENEMY(5, 580, 240)
ENEMY(1, 200, 150)
ENEMY(1, 440, 150, 1)
ENEMY(1, 200, 330)
ENEMY(1, 440, 330)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 2: the mine field.
---------------------------------------------------------------------------
wait(45)
BACK(5, 40)
FMF("minefield.fmf")
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 3: the diamond of drifters with spinners at its points.
---------------------------------------------------------------------------
wait(45)
FMF("diamond.fmf")
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 4: a gunship (kind 16) without a shield, knocked about like any
-- enemy, firing its fans and throwing out drifters; drifters to hit it
-- with.
---------------------------------------------------------------------------
wait(45)
ENEMY(16, 320, 100)
ENEMY(1, 120, 300)
ENEMY(1, 240, 360, 1)
ENEMY(1, 400, 360)
ENEMY(1, 520, 300)
waitClear(1800)

---------------------------------------------------------------------------
-- Mid-boss: the hunter with its escorts. Its missiles keep the screen
-- full, so the fight usually lasts until it falls; the waves come back a
-- few seconds after the field is clear.
---------------------------------------------------------------------------
wait(60)
BACK(3, 80)
TIMER_ATTACK(8)
APPEAR(90)
FMF("midboss.fmf")
waitClear(6000)
wait(180)
APPEAR(60)
TIMER_ATTACK(7)

---------------------------------------------------------------------------
-- Wave 5: homing spinners on both sides at once, with mines.
---------------------------------------------------------------------------
ENEMY(5, 80, 100)
ENEMY(5, 80, 380)
ENEMY(5, 560, 100)
ENEMY(5, 560, 380)
ENEMY(6, 320, 100)
ENEMY(6, 320, 380)
ENEMY(1, 220, 240, 1)
ENEMY(1, 420, 240)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 6: a turret cross with dashers at the corners.
---------------------------------------------------------------------------
wait(45)
ENEMY(2, 320, 80)
ENEMY(2, 100, 240)
ENEMY(2, 540, 240)
ENEMY(2, 320, 400)
ENEMY(4, 80, 80)
ENEMY(4, 560, 400)
ENEMY(1, 240, 200)
ENEMY(1, 400, 280, 1)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 7: dashers in two waves from opposite corners, drifters between.
---------------------------------------------------------------------------
wait(45)
ENEMY(4, 80, 80)
ENEMY(4, 560, 400)
ENEMY(1, 200, 240)
ENEMY(1, 440, 240)
wait(90)
ENEMY(4, 560, 80)
ENEMY(4, 80, 400)
ENEMY(1, 320, 140, 1)
ENEMY(1, 320, 340)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 8: the fortress again, with homing spinners on the sides.
---------------------------------------------------------------------------
wait(45)
FMF("fortress.fmf")
ENEMY(5, 40, 240)
ENEMY(5, 600, 240)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 9: the wall of dashers again, with mines behind it.
---------------------------------------------------------------------------
wait(45)
FMF("wall.fmf")
ENEMY(6, 200, 420)
ENEMY(6, 440, 420)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 10: the diamond again, with a turret above and below it.
---------------------------------------------------------------------------
wait(45)
FMF("diamond.fmf")
ENEMY(2, 320, 110)
ENEMY(2, 320, 370)
waitClear(1800)

---------------------------------------------------------------------------
-- Boss: the lancer, with two turrets and two drifters. The picture dims
-- and stays dim for the fight; every kill and every reflection hit stops
-- the game a little longer.
---------------------------------------------------------------------------
wait(60)
BACK(0, 40)
wait(40)
BGM2("boss2.ogg")
BACK(4, 127)
TIMER_REFLECT(3)
TIMER_ATTACK(10)
APPEAR(120)
ENEMY(18, 320, 120, 2)
ENEMY(2, 100, 100)
ENEMY(2, 540, 100)
ENEMY(1, 200, 360)
ENEMY(1, 440, 360)
wait(120)

END()
coroutine.yield()
