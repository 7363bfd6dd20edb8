#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer on
# every library), replays the saved inputs of past findings, then runs each target for a
# bounded time from its seed corpus. Fails on any crash, leak, timeout or sanitizer report;
# prints the executions per second and the coverage each target reached.
# Every run uses one fixed random seed and stops at a fixed number of executions (or at the
# time bound, whichever comes first), so a run goes over much the same inputs as the runs
# before it (not exactly: the order seeds are read in and the code's layout also steer the
# mutations); new ground is explored by raising FUZZ_RUNS or changing FUZZ_SEED.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [build folder, default build-fuzz]
#   FUZZ_SEED  random seed (default 1)
#   FUZZ_RUNS  executions per target, or 0 for no cap (default: the per-target caps below)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz}"
cd "$root"

targets=(fuzz_bench_document fuzz_constraint_document fuzz_ktb_reader fuzz_load_answers
         fuzz_runtime_frames)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

# The seed inputs of a target: the project's own examples, fixtures and test benches.
seed() {
  local target="$1" into="$2"
  mkdir -p "$into"
  case "$target" in
    fuzz_bench_document)
      grep -rlZ --include='*.xml' '<KORVAN_CONFIGURATION' examples tests/configurator |
        xargs -0 -I{} sh -c 'cp "$1" "$2/$(echo "$1" | tr / _)"' _ {} "$into" ;;
    fuzz_ktb_reader)
      cp tests/loader/fixtures/*.ktb "$into/"
      for ktb in tests/configurator/tables_golden/*/expected/*.ktb; do
        head -c 6000 "$ktb" >"$into/$(echo "$ktb" | tr / _)"
      done ;;
    *)
      cp "fuzz/seeds/${target#fuzz_}/"* "$into/" ;;
  esac
}

max_len() {
  case "$1" in
    fuzz_bench_document) echo 16384 ;;
    fuzz_ktb_reader) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# Executions per target: at least what a run of 90 s reaches on an idle 2-core
# machine; runs this long with the default seed found nothing.
run_cap() {
  if [ -n "${FUZZ_RUNS:-}" ]; then
    [ "$FUZZ_RUNS" = 0 ] && echo -1 || echo "$FUZZ_RUNS"
    return
  fi
  case "$1" in
    fuzz_bench_document) echo 6000 ;;
    fuzz_constraint_document) echo 35000 ;;
    fuzz_ktb_reader) echo 300000 ;;
    fuzz_load_answers) echo 1200000 ;;
    *) echo 4000000 ;;
  esac
}

# Coverage and speed from a run's log: the last status line and the final statistics.
summary() {
  local log="$1" status speed runs
  status="$(grep -aE '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
  speed="$(grep -a 'stat::average_exec_per_sec' "$log" | grep -oE '[0-9]+$' || true)"
  runs="$(grep -a 'stat::number_of_executed_units' "$log" | grep -oE '[0-9]+$' || true)"
  echo "${status:-cov: ? ft: ?}, ${speed:-?} exec/s, ${runs:-?} executions"
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for target in "${targets[@]}"; do
  program="$build/$target"
  work="$build/runs/$target"
  rm -rf "$work/corpus"
  mkdir -p "$work/corpus" "$work/artifacts"
  regressions=(fuzz/regressions/"${target#fuzz_}"/*)
  if [ -e "${regressions[0]}" ] &&
     ! "$program" -close_fd_mask=3 "${regressions[@]}" >"$work/regressions.log" 2>&1; then
    echo "$target: a saved finding fails again (see $work/regressions.log)"
    failed+=("$target")
    continue
  fi
  rm -rf "$work/seeds"
  seed "$target" "$work/seeds"
  dict=()
  [ -f "fuzz/dictionaries/${target#fuzz_}.dict" ] && dict=("-dict=fuzz/dictionaries/${target#fuzz_}.dict")
  if "$program" "${dict[@]}" -seed="${FUZZ_SEED:-1}" -runs="$(run_cap "$target")" \
       -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
       -max_len="$(max_len "$target")" -close_fd_mask=3 -print_final_stats=1 \
       -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" >"$work/run.log" 2>&1; then
    echo "$target: no finding; $(summary "$work/run.log")"
  else
    echo "$target: FINDING (input and report in $work/artifacts and $work/run.log); $(summary "$work/run.log")"
    failed+=("$target")
  fi
done

if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "fuzzing: every target ran its bounded time without a finding"
