#pragma once
// One function per place where outside bytes enter the game. Built two ways:
// with -DVEYRANT_LIBFUZZER each file is its own libFuzzer binary (make fuzz);
// otherwise every target registers itself and the corpus replay test feeds it
// each stored input once, so a fixed finding stays fixed without clang.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace fuzz {

using TargetFn = void (*)(const uint8_t* data, size_t size);

// Name -> target, for the replay test.
std::map<std::string, TargetFn>& targets();

struct Registration {
    Registration(const char* name, TargetFn fn) { targets()[name] = fn; }
};

// A finding the target cannot report as a crash (a broken round trip, a value
// out of its documented range): aborts with the reason, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);

// After each input: what the game autoreleased goes, as at the end of a frame.
void endInput();

// Runs one input through a target the way both builds do.
inline void runOne(TargetFn fn, const uint8_t* data, size_t size) {
    fn(data, size);
    endInput();
}

}  // namespace fuzz

#ifdef VEYRANT_LIBFUZZER
#define VEYRANT_FUZZ_TARGET(name)                                                 \
    static void fuzz_##name(const uint8_t* data, size_t size);                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {     \
        fuzz::runOne(fuzz_##name, data, size);                                    \
        return 0;                                                                 \
    }                                                                             \
    static void fuzz_##name(const uint8_t* data, size_t size)
#else
#define VEYRANT_FUZZ_TARGET(name)                                                 \
    static void fuzz_##name(const uint8_t* data, size_t size);                    \
    static const fuzz::Registration fuzzRegistration_##name(#name, fuzz_##name);  \
    static void fuzz_##name(const uint8_t* data, size_t size)
#endif
