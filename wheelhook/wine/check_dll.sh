#!/usr/bin/env bash
# Reads wheelhook32.dll back with objdump: the twelve exports by name at their fixed ordinals, a
# 64-bit Windows image, and no imports beyond the system's own DLLs.
set -euo pipefail
objdump=$1
dll=$2
[ -f "$dll" ] || { echo "FAIL: $dll was not built"; exit 1; }
dump=$("$objdump" -p "$dll")
fail=0

grep -q "file format pei-x86-64" <<<"$dump" || { echo "FAIL: not a 64-bit Windows image"; fail=1; }

# "[   N] Name" lines of the name table give the ordinal as N plus the base.
base=$(sed -n 's/^Export Address Table -- Ordinal Base \([0-9]*\).*/\1/p' <<<"$dump")
actual=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" \
  | sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([A-Za-z0-9_]*\)$/\1 \2/p' \
  | while read -r index name; do echo "$((index + base)) $name"; done | sort -n)
expected="1 CreateWheelWindow
2 DoAutoDown
3 DoAutoLeft
4 DoAutoRight
5 DoAutoUp
6 GetMapFilePointer
7 InstallHook
8 LowLevelMouseProc5
9 LowLevelMouseProc
10 MouseProc
11 SysMsgHookProc
12 WheelWndProc"
if [ "$actual" != "$expected" ]; then
  echo "FAIL: exports differ"
  diff <(echo "$expected") <(echo "$actual") || true
  fail=1
fi

# Only DLLs every Windows has; no compiler runtime to carry along.
while read -r imported; do
  case "${imported,,}" in
    kernel32.dll|user32.dll|advapi32.dll|msvcrt.dll) ;;
    *) echo "FAIL: imports $imported"; fail=1 ;;
  esac
done < <(sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' <<<"$dump")

[ $fail -eq 0 ] && echo "wheelhook32.dll: 12 exports at their ordinals, system imports only"
exit $fail
