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
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
