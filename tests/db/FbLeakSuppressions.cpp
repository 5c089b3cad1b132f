// LeakSanitizer suppressions for test_db, built in so that ctest and direct
// runs both use them. Only the Firebird client library's one-time
// allocations, which it keeps for the life of the process:
//   mp_init        SRP authentication numbers (libtommath), cached per plugin
//   iconv_open     the client's character set converters
//   libicuuc       the embedded engine's collation tables (ICU)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:mp_init\n"
           "leak:iconv_open\n"
           "leak:libicuuc.so\n";
}
