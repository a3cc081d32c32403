--raw
-- SPDX-License-Identifier: MIT
-- LIMIT past the int range left the clock at INT_MIN; its countdown wrapped.
LIMIT(-870224025, -1338756576)
while true do coroutine.yield() end
