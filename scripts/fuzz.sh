#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each in turn for
# a bounded time on a copy of its committed seed corpus, then prints per target
# the runs per second, the peak memory and the coverage reached.
#
#   bash scripts/fuzz.sh                      every target, 30 s each (what CI runs)
#   FUZZ_SECONDS=900 bash scripts/fuzz.sh     longer runs, outside CI
#   bash scripts/fuzz.sh bendrail_load_fuzz   only the targets named
#
# A crash, leak, sanitizer report, timeout or a peak memory over FUZZ_RSS_MB
# (default 1024) is a finding and fails the script once every target has run;
# the input that caused it is left in build/fuzz/artifacts/, each target's
# whole output in build/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
rss_mb="${FUZZ_RSS_MB:-1024}"
if (($# > 0)); then
  targets=("$@")
else
  targets=(settings_reader_fuzz bendrail_load_fuzz flexwarp_load_fuzz lwo_reader_fuzz lws_reader_fuzz mdd_reader_fuzz)
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts build/fuzz/logs

# One field of libFuzzer's final statistics ("stat::name: value"), or "?".
final_stat() { awk -v key="stat::$1:" '$1 == key { v = $2 } END { print (v == "" ? "?" : v) }' "$2"; }
# Edges and features covered, from the last status line ("#N ... cov: E ft: F corp: ...").
coverage() {
  awk '/^#[0-9]+/ { for (i = 1; i < NF; ++i) { if ($i == "cov:") c = $(i + 1); if ($i == "ft:") f = $(i + 1); if ($i == "corp:") k = $(i + 1) } }
       END { if (c == "") print "?"; else printf "%s edges, %s features, corpus %s\n", c, f, k }' "$1"
}

summary=()
failed=0
for target in "${targets[@]}"; do
  echo "== fuzz: $target for ${seconds}s (memory limit ${rss_mb} MB)"
  mkdir -p "$work/$target"
  log="build/fuzz/logs/$target.log"
  status=0
  # New inputs go to the first folder, so the committed seeds stay as they are.
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss_mb" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$target-" "$work/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    failed=1
    tail -n 60 "$log"
  else
    grep -E '^#[0-9]+' "$log" | tail -n 3 || true
  fi
  line="$(printf '%-22s %s: %s runs, %s runs/s, peak %s MB, %s' "$target" \
    "$( ((status == 0)) && echo ok || echo "FINDING (exit $status)")" \
    "$(final_stat number_of_executed_units "$log")" "$(final_stat average_exec_per_sec "$log")" \
    "$(final_stat peak_rss_mb "$log")" "$(coverage "$log")")"
  echo "$line"
  summary+=("$line")
done

echo "== fuzz summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit "$failed"
