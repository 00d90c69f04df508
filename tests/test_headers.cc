// Holds no code: the target test_headers compiles the precompiled headers that
// every test binary reuses, and CMake needs a source file for it.
