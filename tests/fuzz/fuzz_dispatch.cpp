// Arbitrary server frames through RecvFrame and DispatchInstruction on the laid-out main
// window, as a hostile server could send them (the input's format: fuzz/dispatch_runner.h).
// Every input starts from the state a fresh backend and layout give; the window is laid out
// once per scale and put back between inputs.
//
// With TARMJ_FUZZ_VERIFY set, each input also runs the long way and after the previous
// input on the restored window; a difference in the end state stops the run, naming the
// first line that differs. Replaying a corpus this way (-runs=0) checks the restore.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/dispatch_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Never destroyed: the program's statics may be gone when it would be.
  static auto* fast = new fuzzing::FastDispatch;
  static const bool verify = std::getenv("TARMJ_FUZZ_VERIFY") != nullptr;
  if (!verify) {
    fast->Run(data, size);
    fast->PutBack();
    return 0;
  }
  static std::vector<std::uint8_t> previous;
  fast->Release();
  const std::string fresh = fuzzing::RunFresh(data, size);
  if (!previous.empty()) fast->Run(previous.data(), previous.size());
  fast->Run(data, size);
  const std::string restored = fast->State();
  const std::string difference = fuzzing::FirstDifference(fresh, restored);
  if (!difference.empty()) {
    std::fprintf(stderr, "the restored start state leaked into the input: %s\n",
                 difference.c_str());
    std::abort();
  }
  previous.assign(data, data + size);
  return 0;
}
