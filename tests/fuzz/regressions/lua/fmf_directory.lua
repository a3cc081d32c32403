--raw
-- SPDX-License-Identifier: MIT
-- FMF("") names the stage folder itself: reading a directory threw an
-- iostream failure out of the host function.
LIMIT(30)
FMF("")
while true do coroutine.yield() end
