#!/usr/bin/env bash
# The suite under the sanitizers, each in its own build folder.
#   sanitize.sh asan BUILD_DIR JOBS   every test under ASan + UBSan (LSan on)
#   sanitize.sh tsan BUILD_DIR JOBS   the threaded parts under TSan
set -euo pipefail
kind=${1:?asan or tsan}
build=${2:?build folder}
jobs=${3:-$(nproc)}
src=$(cd "$(dirname "$0")/../.." && pwd)
cd "$src"

# The threaded parts: audio decoding and mixing, the HTTP client, the backend
# kit, the promotion download. "binary[:gtest filter]".
tsan_parts=(
    test_engine_audio
    test_engine_net
    'test_game_effect:GameSounds/*'
    'test_game_scene_games:RunMixTest.*'
    'test_game_platform:PromotionTest.*:RemoteConfig*'
)

case $kind in
asan)
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    ;;
tsan)
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    ;;
*)
    echo "unknown sanitizer '$kind'" >&2
    exit 2
    ;;
esac

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$flags" "-DCMAKE_SHARED_LINKER_FLAGS=$flags" "-DCMAKE_MODULE_LINKER_FLAGS=$flags" >/dev/null

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ "$kind" = asan ]; then
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export LSAN_OPTIONS="suppressions=$src/tests/lsan.supp"
    # Mesa's GL driver and libglvnd's vendor libraries are unloaded when a
    # window test closes its window; LSan then no longer sees their globals
    # and reports everything they still point at. Loaded from the start they
    # stay for the whole process, and only real leaks are left.
    lib=/usr/lib/x86_64-linux-gnu
    preload=""
    for so in "$lib/dri/swrast_dri.so" "$lib/libGLX_mesa.so.0" "$lib/libEGL_mesa.so.0"; do
        [ -e "$so" ] && preload="$preload${preload:+:}$so"
    done
    if [ -n "$preload" ]; then
        export LD_PRELOAD="$preload"
        ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
    fi
    cmake --build "$build" -j"$jobs"
    cd "$build"
    ctest --output-on-failure -j"$jobs" --timeout 1200
    exit $?
fi

targets=()
for part in "${tsan_parts[@]}"; do targets+=("${part%%:*}"); done
# The build runs the asset generator, itself built with TSan; it is no part
# of what is checked here (it draws with cairo and pango on worker threads).
TSAN_OPTIONS=report_bugs=0 cmake --build "$build" -j"$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="suppressions=$src/tests/tsan.supp:second_deadlock_stack=1:history_size=4"
failed=0
for part in "${tsan_parts[@]}"; do
    bin=${part%%:*}
    filter=${part#*:}
    [ "$filter" = "$part" ] && filter='*'
    echo "== $bin ($filter)"
    if ! (cd "$build" && VEYRANT_RES_ROOT="$src/$build" "tests/$bin" --gtest_filter="$filter" >"tests/$bin.tsan.log" 2>&1); then
        echo "   FAILED: see $build/tests/$bin.tsan.log"
        grep -m3 -A8 "WARNING: ThreadSanitizer\|FAILED" "$build/tests/$bin.tsan.log" || true
        failed=1
    else
        grep -m1 "PASSED" "$build/tests/$bin.tsan.log" || true
    fi
done
exit $failed
