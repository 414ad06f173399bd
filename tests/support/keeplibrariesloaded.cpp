// Preloaded into every process of the sanitizer build's tests. LeakSanitizer names a leak's
// frames only when the process ends, and by then Qt has unloaded its plugins: frames in them, or
// in the libraries they brought, have no library left to be named by, and no suppression can
// match them. Kept loaded to the end, every frame keeps its library's name.
extern "C" int dlclose(void *)
{
    return 0;
}
