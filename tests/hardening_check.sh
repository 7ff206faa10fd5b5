#!/usr/bin/env bash
# Reads built programs and fails on any hardening they lack: a position-
# independent executable, full RELRO with immediate binding, the stack
# protector, fortified libc calls and, with --cf-protection, the control-flow
# markers at main (where the linker drops the ELF note because Debian's C
# start files have none, the instructions still show the flag).
#   tests/hardening_check.sh [--cf-protection] PROGRAM...
set -euo pipefail

cf=false
if [ "${1:-}" = "--cf-protection" ]; then
  cf=true
  shift
fi
[ $# -gt 0 ] || { echo "usage: hardening_check.sh [--cf-protection] PROGRAM..." >&2; exit 2; }
command -v readelf >/dev/null || { echo "FAIL: readelf is missing: install Debian's binutils" >&2; exit 1; }

failed=0
for program in "$@"; do
  lacks=()
  header=$(readelf -hW "$program")
  dynamic=$(readelf -dW "$program")
  [[ $header == *"Type:"*"DYN"* && $dynamic == *"FLAGS_1"*"PIE"* ]] || lacks+=("PIE")
  readelf -lW "$program" | grep -q GNU_RELRO || lacks+=("RELRO")
  grep -Eq '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' <<<"$dynamic" || lacks+=("BIND_NOW")
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q ' __stack_chk_fail' <<<"$symbols" || lacks+=("the stack protector")
  grep -Eq ' __[a-z0-9_]+_chk(@|$)' <<<"$symbols" || lacks+=("fortified functions")
  if $cf; then
    first=$(objdump -d --no-show-raw-insn --disassemble=main "$program" |
      awk '!seen && /<main>:/ { getline; print $2; seen = 1 }')
    [ "$first" = endbr64 ] || lacks+=("control-flow protection (main begins with '$first')")
  fi
  if [ ${#lacks[@]} -gt 0 ]; then
    echo "FAIL $program lacks:$(printf ' %s;' "${lacks[@]}")" >&2
    failed=1
  else
    echo "ok $program: PIE, full RELRO, BIND_NOW, stack protector, fortify$($cf && echo ', cf-protection')"
  fi
done
exit "$failed"
