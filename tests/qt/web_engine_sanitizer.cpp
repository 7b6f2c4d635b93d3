// What the sanitizers overlook in the web panels' tests, which load the web engine: its own
// library deletes an object through a pointer of the wrong size when a page goes, and keeps
// memory (its own and the font library's) it never frees. Read by the sanitizers' run-time
// at the process's start; linked into these tests only.
extern "C" const char* __asan_default_options() {
  return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\n"
         "leak:libfontconfig.so\n";
}
