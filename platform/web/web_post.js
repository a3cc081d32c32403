// SPDX-License-Identifier: MIT
// Runs after the browser's runtime is defined and before the game starts.
// The game reads the screen back for F12 after it handed the frame to the
// page, so the canvas keeps its pixels between frames as a desktop back
// buffer does.
(function() {
  var create = GL.createContext;
  GL.createContext = function(canvas, attributes) {
    attributes = attributes || {};
    attributes.preserveDrawingBuffer = true;
    return create.call(GL, canvas, attributes);
  };
})();

// A page that lost the focus or was hidden since the game last asked
// (SDL_GetAppState in web_sdl.cpp): a hidden page draws no frames, so the
// game may see it only once it is back.
Module.focusLostSince = false;
window.addEventListener('blur', function() { Module.focusLostSince = true; });
document.addEventListener('visibilitychange', function() {
  if (document.hidden) Module.focusLostSince = true;
});
