--raw
-- SPDX-License-Identifier: MIT
-- Penalties and bananas past the int range: the clock empties or fills.
LIMIT(1e300) DMG1_VAL(2147483647) DMG2_VAL(2147483647) DMG2_TIME(1) BANANA(2147483647)
for k = 1, 6 do ENEMY_HP(k, 5) end
for k = 1, 40 do ENEMY(k % 6 + 1, 16 * k, 240) end
while true do coroutine.yield() end
