-- SPDX-License-Identifier: MIT
-- EASY: "First Light"
--
-- The lesson stage. Drifters sit still (rank 0), turrets fire slow fans, a
-- few dashers and homing spinners teach the warp, a square of mines
-- teaches patience, the lancer comes as a mid-boss and the gunship waits
-- at the end. A boss of rank 0 throws out two drifters and fires rings
-- whenever it is alone, so there is always something to knock into it.
--
-- The clock: 90 seconds, and it never holds more, for a stage of two to
-- three minutes: the bananas the item carriers drop (and the small ones every
-- chain of x4 or more throws out) carry the player to the boss. A hit
-- costs 2 s, and 1 s more while the player is still reeling.
--
-- Made to be cleared on a first try: someone who only blasts whatever is
-- nearest, never catches, and sees the bullets late still gets through.
-- A wave that is not cleared moves on after seven seconds (the stragglers
-- stay and give the next wave something to be knocked into), and the two
-- bosses hold only what a few stray knocks and reflections take off.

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

-- How long a wave waits for the player before the next one comes.
local WAVE = 420

---------------------------------------------------------------------------
-- Rules of the stage
---------------------------------------------------------------------------
RANK(0)
LIMIT(90)
-- An item-carrying drifter drops into the middle when the clock runs down
-- past these marks.
BANANA(60)
BANANA(40)
BANANA(20)
DMG1_VAL(2)
DMG2_VAL(1)
DMG2_TIME(60)
-- Hit stop: short per reflection hit, a little longer per kill.
TIMER_REFLECT(2)
TIMER_ATTACK(6)

-- Hit points of every kind this stage can meet, summoned and fired ones
-- included.
ENEMY_HP(1, 10)    -- drifter
ENEMY_HP(2, 20)    -- turret
ENEMY_HP(3, 10)    -- missile (the lancer fires them)
ENEMY_HP(4, 20)    -- dasher
ENEMY_HP(5, 20)    -- homing spinner
ENEMY_HP(6, 20)    -- mine
ENEMY_HP(15, 4000) -- hunter (not in this stage)
ENEMY_HP(16, 350)  -- the gunship, boss
ENEMY_HP(17, 2000) -- carrier (not in this stage)
ENEMY_HP(18, 120)  -- the lancer, mid-boss

-- Slow fade-ins: the player sees every wave coming.
APPEAR(90)
BGM("stage1.ogg")

---------------------------------------------------------------------------
-- Openers: still drifters to learn the knock on.
---------------------------------------------------------------------------
-- A row of six across the top: knock the end one along the row. The
-- fourth carries a banana.
wait(30)
FMF("line.fmf")
waitClear(WAVE)

-- A V of seven; the tip carries a banana.
wait(30)
FMF("vee.fmf")
waitClear(WAVE)

-- A staircase from the upper left down to the lower right.
wait(30)
FMF("stairs.fmf")
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 1: two turrets in the upper corners, each with two drifters to knock
-- into it.
---------------------------------------------------------------------------
wait(60)
FMF("turrets.fmf")
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 2: two dashers on the flanks. They spin up, lock on and charge;
-- warp aside, then knock them into the drifters at the centre.
---------------------------------------------------------------------------
wait(60)
ENEMY(4, 100, 240)
ENEMY(4, 540, 240)
ENEMY(1, 260, 160)
ENEMY(1, 380, 160)
ENEMY(1, 320, 330, 1)
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 3: eight drifters in a ring around the player.
---------------------------------------------------------------------------
wait(60)
FMF("ring.fmf")
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 4: three homing spinners come in from the top; drifters scattered
-- below give them something to be knocked into.
---------------------------------------------------------------------------
wait(60)
ENEMY(5, 160, 80)
ENEMY(5, 320, 60)
ENEMY(5, 480, 80)
ENEMY(1, 200, 360)
ENEMY(1, 440, 360)
ENEMY(1, 320, 240, 1)
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 5: a turret in each of two clusters of drifters, left and right.
---------------------------------------------------------------------------
wait(60)
FMF("pincer.fmf")
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 6: a turret in the middle with homing spinners above and below and
-- drifters around it.
---------------------------------------------------------------------------
wait(60)
ENEMY(2, 320, 200)
ENEMY(5, 320, 60)
ENEMY(5, 320, 420)
ENEMY(1, 180, 200)
ENEMY(1, 460, 200, 1)
ENEMY(1, 250, 300)
ENEMY(1, 390, 300)
waitClear(WAVE)

---------------------------------------------------------------------------
-- Mid-boss: the lancer. Every six seconds it fires a missile with a
-- V-shaped spread of bullets behind it; alone, it calls two drifters and
-- fires three rings. The picture twists as it arrives.
---------------------------------------------------------------------------
wait(60)
BACK(3, 80)
APPEAR(100)
ENEMY(18, 320, 110, 2)
ENEMY(1, 200, 320, 1)
ENEMY(1, 440, 320)
waitClear(WAVE)
-- Whether the lancer is down or only alone, give the player a moment with
-- it before the waves come back.
wait(120)
APPEAR(90)

---------------------------------------------------------------------------
-- Wave 7: a square of drifters with a mine at each corner. The picture
-- jitters as the mines arm.
---------------------------------------------------------------------------
BACK(5, 40)
FMF("cross.fmf")
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 8: dashers from the four corners with drifters in a cross between
-- them.
---------------------------------------------------------------------------
wait(60)
ENEMY(4, 80, 80)
ENEMY(4, 560, 400)
ENEMY(1, 320, 120)
ENEMY(1, 200, 240)
ENEMY(1, 440, 240)
ENEMY(1, 320, 360, 1)
wait(120)
ENEMY(4, 560, 80)
ENEMY(4, 80, 400)
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 9: everything at once: a gate of three turrets with drifters in the
-- gaps, and a dasher on each side.
---------------------------------------------------------------------------
wait(60)
FMF("gate.fmf")
ENEMY(4, 60, 400)
ENEMY(4, 580, 400)
waitClear(WAVE)

---------------------------------------------------------------------------
-- Wave 10: the V comes back, with two dashers behind it.
---------------------------------------------------------------------------
wait(60)
FMF("vee.fmf")
ENEMY(4, 120, 420)
ENEMY(4, 520, 420)
waitClear(WAVE)

---------------------------------------------------------------------------
-- Boss: the gunship with four turret escorts (the outer two carry
-- bananas). The screen goes dark, the music changes, the picture twists,
-- and every kill hits a little harder for the fight.
---------------------------------------------------------------------------
wait(60)
BACK(0, 40)
wait(40)
BGM2("boss1.ogg")
BACK(3, 100)
TIMER_ATTACK(8)
APPEAR(120)
FMF("boss.fmf")
wait(120)

-- The stage is over once the boss and everything with it is gone.
END()
coroutine.yield()
