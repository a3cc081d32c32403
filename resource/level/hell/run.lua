-- SPDX-License-Identifier: MIT
-- HELL: "Event Horizon"
--
-- Rank 2: drifters head for the middle faster, mines fire two aimed
-- bursts a cycle instead of three, and every boss keeps a turret, a
-- spinner and three dashers about it, refilling to four dashers and three
-- spinners once its shield is gone. Two mid-bosses, the hunter and the
-- lancer, and a final fight against two bosses at once, the gunship and
-- the carrier.
--
-- The clock: 57 seconds at most for three and a half to four minutes of
-- play: every wave has to pay for itself in bananas, and the twins have to
-- be beaten on a tank that never holds a minute. A hit costs 5 s, and
-- 2 s more every third of a second while the player reels: a careless hit
-- is worth eleven seconds.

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
RANK(2)
LIMIT(57)
-- A last-chance item carrier when the clock runs down past 5 s.
BANANA(5)
DMG1_VAL(5)
DMG2_VAL(2)
DMG2_TIME(20)
TIMER_REFLECT(3)
TIMER_ATTACK(8)

ENEMY_HP(1, 20)    -- drifter
ENEMY_HP(2, 50)    -- turret
ENEMY_HP(3, 20)    -- missile
ENEMY_HP(4, 50)    -- dasher
ENEMY_HP(5, 50)    -- homing spinner
ENEMY_HP(6, 40)    -- mine
ENEMY_HP(15, 4200) -- the hunter, first mid-boss
ENEMY_HP(16, 1100) -- the gunship, final (left)
ENEMY_HP(17, 1100) -- the carrier, final (right)
ENEMY_HP(18, 2300) -- the lancer, second mid-boss

APPEAR(45)
BGM("stage4.ogg")

---------------------------------------------------------------------------
-- Openers
---------------------------------------------------------------------------
-- The siege line: four turrets behind a wall of drifters that folds in at
-- once.
wait(30)
FMF("siege.fmf")
waitClear(1800)

-- Crossfire from every side; the picture jitters.
wait(45)
BACK(5, 30)
FMF("crossfire.fmf")
waitClear(1800)

-- The grid, with mines at its corners.
wait(45)
FMF("grid.fmf")
waitClear(1800)

---------------------------------------------------------------------------
-- Mid-boss 1: the hunter, with turrets in the lower corners. Its missiles
-- keep the screen full, so this fight usually lasts until it falls.
---------------------------------------------------------------------------
wait(60)
BACK(0, 20)
wait(20)
BACK(3, 100)
TIMER_ATTACK(9)
APPEAR(90)
ENEMY(15, 320, 110, 2)
ENEMY(2, 80, 400)
ENEMY(2, 560, 400)
ENEMY(1, 320, 320, 1)
waitClear(6000)
wait(180)
APPEAR(45)
TIMER_ATTACK(8)

---------------------------------------------------------------------------
-- Wave 1: the hive of missiles and mines.
---------------------------------------------------------------------------
FMF("hive.fmf")
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 2: dashers in two waves of four, drifters between.
---------------------------------------------------------------------------
wait(45)
ENEMY(4, 80, 80)
ENEMY(4, 560, 80)
ENEMY(4, 80, 400)
ENEMY(4, 560, 400)
ENEMY(1, 320, 240, 1)
wait(120)
ENEMY(4, 320, 60)
ENEMY(4, 320, 420)
ENEMY(4, 60, 240)
ENEMY(4, 580, 240)
ENEMY(1, 220, 160)
ENEMY(1, 420, 320)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 3: a ring of six turrets around the middle, drifters inside it.
---------------------------------------------------------------------------
wait(45)
ENEMY(2, 320, 70)
ENEMY(2, 500, 150)
ENEMY(2, 500, 330)
ENEMY(2, 320, 410)
ENEMY(2, 140, 330)
ENEMY(2, 140, 150)
ENEMY(1, 260, 200)
ENEMY(1, 380, 200, 1)
ENEMY(1, 260, 280)
ENEMY(1, 380, 280)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 4: the crossfire again, with two mines in the middle.
---------------------------------------------------------------------------
wait(45)
FMF("crossfire.fmf")
ENEMY(6, 240, 240)
ENEMY(6, 400, 240)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 5: the grid again, with dashers at the sides.
---------------------------------------------------------------------------
wait(45)
FMF("grid.fmf")
ENEMY(4, 40, 240)
ENEMY(4, 600, 240)
waitClear(1800)

---------------------------------------------------------------------------
-- Mid-boss 2: the lancer. Once its escorts are gone the waves go on, and
-- if it is still there it follows the player to the end.
---------------------------------------------------------------------------
wait(60)
BACK(3, 80)
APPEAR(90)
ENEMY(18, 320, 110, 2)
ENEMY(1, 160, 320, 1)
ENEMY(1, 480, 320)
waitClear(2400)
wait(240)
APPEAR(45)

---------------------------------------------------------------------------
-- Wave 6: spinners and mines all over.
---------------------------------------------------------------------------
ENEMY(5, 100, 80)
ENEMY(5, 540, 80)
ENEMY(5, 100, 400)
ENEMY(5, 540, 400)
ENEMY(6, 320, 80)
ENEMY(6, 320, 400)
ENEMY(6, 80, 240)
ENEMY(6, 560, 240)
ENEMY(1, 240, 240, 1)
ENEMY(1, 400, 240)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 7: the siege line again, with homing spinners at the bottom.
---------------------------------------------------------------------------
wait(45)
FMF("siege.fmf")
ENEMY(5, 120, 420)
ENEMY(5, 520, 420)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 8: the hive again, with two dashers under it.
---------------------------------------------------------------------------
wait(45)
FMF("hive.fmf")
ENEMY(4, 200, 420)
ENEMY(4, 440, 420)
waitClear(1800)

---------------------------------------------------------------------------
-- Wave 9: spinners in two waves from the corners, then mines.
---------------------------------------------------------------------------
wait(45)
ENEMY(5, 60, 60)
ENEMY(5, 580, 420)
ENEMY(1, 320, 160, 1)
ENEMY(1, 320, 320)
wait(90)
ENEMY(5, 580, 60)
ENEMY(5, 60, 420)
ENEMY(6, 200, 240)
ENEMY(6, 440, 240)
waitClear(1800)

---------------------------------------------------------------------------
-- Final: the twin bosses. Darkness, the boss music, a dimmed picture, and
-- the heaviest hit stops of the game. And a secret for the few who get
-- this far: the ship grows goldfish fins for the last fight.
---------------------------------------------------------------------------
wait(60)
BACK(0, 40)
wait(40)
BGM2("boss2.ogg")
BACK(4, 127)
KINGYO()
TIMER_REFLECT(4)
TIMER_ATTACK(12)
APPEAR(120)
FMF("twins.fmf")
wait(120)

END()
coroutine.yield()
