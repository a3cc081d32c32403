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
