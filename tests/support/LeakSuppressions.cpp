// Linked into every test program. Mesa's software rasterizer keeps a few bytes of the last program
// error text past the context's end; leaks inside the driver are not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }
