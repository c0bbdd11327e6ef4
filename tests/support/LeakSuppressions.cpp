// Linked into every test program. Mesa's software rasterizer keeps a few bytes of the last program
// error text past the context's end; leaks inside the driver are not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

// The sanitizer runtime guesses the bounds of a dynamic thread-local block from what lies before
// it whenever the block starts 16 bytes into a page, and takes garbage for bounds when the block is
// an ordinary heap allocation (the driver's modules have such blocks): the leak check's thread scan
// then crashes at exit. The blocks stay reachable through the thread's own pointers without it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// Mesa's software rasterizer signals its fences from its own threads with atomics the thread
// sanitizer does not see, so a context's thread that destroys a finished fence looks racy; the
// driver's synchronisation is not ours to check.
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
