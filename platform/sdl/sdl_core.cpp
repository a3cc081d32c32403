// The SDL 1.2 backend: window, OpenGL projection, audio device, frame step.
