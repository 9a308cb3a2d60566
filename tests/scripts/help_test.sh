#!/usr/bin/env bash
# Every script in scripts/ answers -h and --help with its usage on standard output, status 0,
# and does nothing else: no command of a build or an installation runs.
#   help_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Whatever a script would run to install, build, serve or test leaves its name in the log.
mkdir "$work/bin"
for tool in apt-get apt-cache sudo dpkg-query dpkg-source cmake ctest ninja npm node emcmake emcc \
            emar python3 flock clang-14 clang++-14 clang clang++ sha256sum; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/ran"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
status=0
fail() {
  echo "$*"
  status=1
}
count=0
for script in "$source_dir"/scripts/*; do
  [ -f "$script" ] && [ -x "$script" ] || continue
  name=scripts/$(basename "$script")
  count=$((count + 1))
  for flag in --help -h; do
    rm -f "$work/ran"
    got=0
    PATH="$work/bin:$PATH" "$script" "$flag" >"$work/out" 2>"$work/err" </dev/null || got=$?
    [ "$got" = 0 ] || fail "$name $flag: status $got"
    [ -s "$work/err" ] && fail "$name $flag: standard error: $(cat "$work/err")"
    head -n 1 "$work/out" | grep -Eq "^usage: (.* )?$name( |$)" ||
      fail "$name $flag: no usage line first: $(head -n 1 "$work/out")"
    [ "$(wc -l <"$work/out")" -ge 2 ] || fail "$name $flag: a usage line and nothing that says more"
    [ -e "$work/ran" ] && fail "$name $flag: ran $(tr '\n' ';' <"$work/ran")"
  done
  cmp -s <(PATH="$work/bin:$PATH" "$script" -h) <(PATH="$work/bin:$PATH" "$script" --help) ||
    fail "$name: -h and --help differ"
done
[ "$count" -ge 6 ] || fail "only $count scripts found in $source_dir/scripts"
# A script that takes no arguments refuses others in one line, before doing anything.
for case in "run extra" "test extra" "deps --everything" "fuzz abc" "fuzz 0"; do
  set -- $case
  rm -f "$work/ran"
  got=0
  PATH="$work/bin:$PATH" "$source_dir/scripts/$1" "$2" >"$work/out" 2>"$work/err" </dev/null || got=$?
  [ "$got" = 2 ] || fail "scripts/$case: status $got"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "^usage: scripts/$1" "$work/err" ||
    fail "scripts/$case: standard error: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "scripts/$case: standard output: $(cat "$work/out")"
  [ -e "$work/ran" ] && fail "scripts/$case: ran $(tr '\n' ';' <"$work/ran")"
done
exit $status
