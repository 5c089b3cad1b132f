// LeakSanitizer suppressions for the sanitizer build, linked into the programs
// and the database tests so that every run uses them. Only system libraries'
// one-time allocations, which they keep for the life of the process:
//   mp_init        SRP authentication numbers (libtommath), cached per plugin
//   iconv_open     the client's character set converters
//   libicuuc       the embedded engine's collation tables (ICU)
//   libdbus        the session bus connection Qt's X11 platform opens
//   libglib, libcups  per-thread data of the Qt programs' event loop and
//                  print support (kept in thread-local storage, see below)
//   _dl_map_object_deps  the dynamic loader's lists of a loaded plugin's
//                  libraries (reached only through thread-local storage)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:mp_init\n"
           "leak:iconv_open\n"
           "leak:libicuuc.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libcups.so\n"
           "leak:_dl_map_object_deps\n";
}

// The list of suppressions used would end up in the programs' own output.
// Thread-local storage is not searched for pointers: with UTF-8 file names
// the C library loads converter modules while the embedded engine's threads
// run, and LeakSanitizer's walk of the threads' dynamic TLS then faults in
// its own tracer ("Tracer caught signal 11"). Without TLS as a root our
// leaks can only be reported more often, never hidden; what system
// libraries keep there for the life of the process is suppressed above.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0:use_tls=0";
}
