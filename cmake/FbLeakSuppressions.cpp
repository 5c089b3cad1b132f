// LeakSanitizer suppressions for the sanitizer build, linked into the programs
// and the database tests so that every run uses them. Only the Firebird client library's one-time
// allocations, which it keeps for the life of the process:
//   mp_init        SRP authentication numbers (libtommath), cached per plugin
//   iconv_open     the client's character set converters
//   libicuuc       the embedded engine's collation tables (ICU)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:mp_init\n"
           "leak:iconv_open\n"
           "leak:libicuuc.so\n";
}

// The list of suppressions used would end up in the programs' own output.
// Outside the Qt programs thread-local storage is not searched for pointers:
// with UTF-8 file names the C library loads converter modules while the
// embedded engine's threads run, and LeakSanitizer's walk of the threads'
// dynamic TLS then faults in its own tracer ("Tracer caught signal 11").
// Without TLS as a root our leaks can only be reported more often, never
// hidden. The Qt programs keep system data in TLS (GLib, CUPS) and are
// searched as before.
extern "C" const char* __lsan_default_options() {
#ifdef QT_CORE_LIB
    return "print_suppressions=0";
#else
    return "print_suppressions=0:use_tls=0";
#endif
}
