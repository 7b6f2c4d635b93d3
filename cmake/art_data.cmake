# Writes the source that puts the pictures' resource file into an object as it stands, for
# the assembler to copy (.incbin) instead of the compiler reading it as a 14 MB array, and
# registers it before main() runs.
#   cmake -DRCC=<art.rcc> -DOUTPUT=<art_data.cpp> -P this
# The file's digest goes into the source: neither ninja's dependency scan nor ccache sees a
# file that .incbin reads, so new pictures must make a new source.

file(SHA256 ${RCC} digest)
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT [==[
// The pictures as Qt resources (:/res/...): @RCC@, SHA-256 @digest@.
#include <QResource>

asm(R"(
  .section .rodata
  .balign 16
  .type tarmj_art_rcc, %object
tarmj_art_rcc:
  .incbin "@RCC@"
  .size tarmj_art_rcc, . - tarmj_art_rcc
  .previous
)");

extern "C" const unsigned char tarmj_art_rcc[];

namespace {

struct RegisterArt {
  RegisterArt() { QResource::registerResource(tarmj_art_rcc); }
} registerArt;

}  // namespace
]==] @ONLY)
