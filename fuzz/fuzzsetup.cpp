// Set-up shared by every fuzz target (fuzz/CMakeLists.txt links it into
// each, so a target defines no LLVMFuzzerInitialize of its own).
//
// Work over rows is cut into three chunks that run one after another on the
// fuzzer's thread: every input, however short, crosses two chunk borders,
// and no input starts threads, which under the sanitizers cost far more
// than the work of a short input.
#include "app/parallel.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Parallel::setSerialChunks(3);
    return 0;
}
