#!/usr/bin/env bash
# nodrava-cli profiles and registry against a throw-away store: an earlier
# edition's export imported, listed, shown, exported and imported again, and a
# malformed file that imports nothing.
set -u
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/a"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" profiles >/dev/null 2>&1 || fail "listing an empty store"

printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Options]\r\n"DefaultProfile"="Site B"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Profiles\\Site B]\r\n"cbEndingField"="Flag2"\r\n"cbTraceField"="Text3"\r\n"RemoveLinks"="-1"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Profiles\\Default Profile]\r\n"cbTraceField"="Text1"\r\n' > "$work/old.reg"
"$cli" registry import "$work/old.reg" >/dev/null || fail "import"

list=$("$cli" profiles) || fail "list"
[ "$list" = "  Default Profile
* Site B" ] || fail "list gave: $list"

shown=$("$cli" profiles show "site b") || fail "show"
expected="Profile: Site B (the default profile)
ending-field=Flag2
trace-field=Text3
duration-field=
target-date-field=
secondary-field=
remove-links=on
count-threshold=100
predecessor-threshold=5"
[ "$shown" = "$expected" ] || fail "show gave: $shown"
"$cli" profiles show "Nobody" >/dev/null 2>&1 && fail "show of a missing profile succeeded"

"$cli" registry export 'HKEY_CURRENT_USER\Software\Trevask\Nodrava2013' "$work/new.reg" >/dev/null || fail "export"
export XDG_CONFIG_HOME="$work/b"
"$cli" registry import "$work/new.reg" >/dev/null || fail "import of the export"
[ "$("$cli" profiles show "Site B")" = "$expected" ] || fail "round trip"

printf 'Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n"v"=dword:zz\r\n' > "$work/bad.reg"
export XDG_CONFIG_HOME="$work/c"
err=$("$cli" registry import "$work/bad.reg" 2>&1 >/dev/null) && fail "a malformed file imported"
case "$err" in *"line 3"*) ;; *) fail "no line in: $err" ;; esac
"$cli" profiles 2>/dev/null | grep -q . && fail "something was imported"
echo ok
