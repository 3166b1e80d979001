// One libFuzzer executable per target; KIMLIK_FUZZ_TARGET names it.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Resolved once, on the first input, and kept in a static; an unknown compiled-in name aborts
    // at once instead of letting every input pass unchecked.
    static const Fuzz::Function run = [] {
        const Fuzz::Function f = Fuzz::target(QStringLiteral(KIMLIK_FUZZ_TARGET));
        if (!f) {
            std::fprintf(stderr, "no fuzz target %s\n", KIMLIK_FUZZ_TARGET);
            std::abort();
        }
        return f;
    }();
    run(data, size);
    return 0;
}
