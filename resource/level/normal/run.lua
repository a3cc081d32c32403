-- SPDX-License-Identifier: MIT
-- NORMAL: "Crosswind"
--
-- Rank 1: drifters no longer sit still but set off slowly for the middle
-- of the screen, dashers charge less often but harder, and a boss keeps a
-- turret and three dashers around it, refilling to four turrets and five
-- dashers once its shield is broken. The gunship comes halfway as the
-- mid-boss; the carrier, with its missile volleys and mines, ends the
-- stage.
--
-- The clock: 80 seconds at most, for a stage of about two and a half
-- minutes; only one carrier comes by itself, when 5 s are left, so the
-- carrier fight at the end is won on what the waves left in the tank. A
-- hit costs 3 s, and 1 s more every half second while the player reels.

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
LIMIT(80)
-- A last-chance item carrier when the clock runs down past 5 s.
BANANA(5)
DMG1_VAL(3)
DMG2_VAL(1)
DMG2_TIME(30)
TIMER_REFLECT(2)
TIMER_ATTACK(6)

-- Every kind this stage can meet, with what the bosses summon (turrets and
-- dashers) and what the carrier fires (missiles and mines).
ENEMY_HP(1, 10)    -- drifter
ENEMY_HP(2, 30)    -- turret
ENEMY_HP(3, 10)    -- missile
ENEMY_HP(4, 30)    -- dasher
ENEMY_HP(5, 30)    -- homing spinner
ENEMY_HP(6, 20)    -- mine
ENEMY_HP(15, 5000) -- hunter (not in this stage)
ENEMY_HP(16, 1200) -- the gunship, mid-boss
ENEMY_HP(17, 2000) -- the carrier, boss
ENEMY_HP(18, 2000) -- lancer (not in this stage)

APPEAR(75)
BGM("stage2.ogg")

---------------------------------------------------------------------------
-- Openers
---------------------------------------------------------------------------
-- Two columns of drifters fold in from the sides; the middle ones carry
-- bananas.
wait(30)
FMF("columns.fmf")
waitClear(1200)

-- A zigzag of drifters with a homing spinner at each end.
wait(45)
FMF("zigzag.fmf")
waitClear(1200)

---------------------------------------------------------------------------
-- Wave 1: a battery of three turrets with drifters beneath it.
---------------------------------------------------------------------------
wait(60)
FMF("battery.fmf")
waitClear(1500)

---------------------------------------------------------------------------
-- Wave 2: four dashers at the corners and drifters in between.
---------------------------------------------------------------------------
wait(60)
ENEMY(4, 80, 80)
ENEMY(4, 560, 80)
ENEMY(4, 80, 400)
ENEMY(4, 560, 400)
ENEMY(1, 320, 120)
ENEMY(1, 200, 240)
ENEMY(1, 440, 240, 1)
ENEMY(1, 320, 360)
waitClear(1500)

---------------------------------------------------------------------------
-- Wave 3: homing spinners in pairs, first from the left, then the right.
---------------------------------------------------------------------------
wait(60)
ENEMY(5, 60, 140)
ENEMY(5, 60, 340)
ENEMY(1, 180, 240)
wait(60)
ENEMY(5, 580, 140)
ENEMY(5, 580, 340)
ENEMY(1, 460, 240, 1)
waitClear(1500)

---------------------------------------------------------------------------
-- Wave 4: the dormant missile field around two mines.
---------------------------------------------------------------------------
wait(60)
BACK(5, 30)
FMF("dormant.fmf")
waitClear(1500)

---------------------------------------------------------------------------
-- Wave 5: a ring of ten drifters closing in on the player.
---------------------------------------------------------------------------
wait(60)
FMF("ring.fmf")
waitClear(1500)

---------------------------------------------------------------------------
-- Wave 6: the zigzag again, with a dasher at each end of the screen.
---------------------------------------------------------------------------
wait(60)
FMF("zigzag.fmf")
ENEMY(4, 60, 420)
ENEMY(4, 580, 60)
waitClear(1500)

---------------------------------------------------------------------------
-- Mid-boss: the gunship comes down the middle and the picture twists.
-- Once it is down (or only alone for a moment) the waves come back after a
-- few seconds, whether it is still there or not.
---------------------------------------------------------------------------
wait(60)
BACK(3, 80)
APPEAR(100)
ENEMY(16, 320, 120, 2)
ENEMY(1, 200, 300, 1)
ENEMY(1, 440, 300)
waitClear(2400)
wait(240)
APPEAR(75)

---------------------------------------------------------------------------
-- Wave 7: turrets on both flanks with a spinner between them.
---------------------------------------------------------------------------
ENEMY(2, 60, 120)
ENEMY(2, 60, 360)
ENEMY(2, 580, 120)
ENEMY(2, 580, 360)
ENEMY(5, 320, 80)
ENEMY(1, 200, 240)
ENEMY(1, 320, 240, 1)
ENEMY(1, 440, 240)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 8: a ring of mines closes around the player.
---------------------------------------------------------------------------
wait(60)
ENEMY(6, 320, 80)
ENEMY(6, 520, 240)
ENEMY(6, 320, 400)
ENEMY(6, 120, 240)
ENEMY(1, 200, 120)
ENEMY(1, 440, 360, 1)
waitClear(1500)

---------------------------------------------------------------------------
-- Wave 9: dashers and spinners from the top, drifters from the bottom.
---------------------------------------------------------------------------
wait(60)
ENEMY(4, 160, 60)
ENEMY(5, 320, 60)
ENEMY(4, 480, 60)
ENEMY(1, 120, 420)
ENEMY(1, 260, 420)
ENEMY(1, 380, 420, 1)
ENEMY(1, 520, 420)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 10: the battery again, with homing spinners in the lower corners.
---------------------------------------------------------------------------
wait(60)
FMF("battery.fmf")
ENEMY(5, 60, 420)
ENEMY(5, 580, 420)
waitClear(1800)

---------------------------------------------------------------------------
-- Boss: the carrier with two turrets and two banana drifters. Darkness,
-- the boss music, a twisting picture, and heavier hit stops for every kill
-- and every reflection.
---------------------------------------------------------------------------
wait(60)
BACK(0, 40)
wait(40)
BGM2("boss1.ogg")
BACK(3, 100)
TIMER_REFLECT(3)
TIMER_ATTACK(9)
APPEAR(120)
FMF("boss.fmf")
wait(120)

END()
coroutine.yield()
