#!/usr/bin/env bash
# Runs the Lazarus IDE with Kavrin twice under Xvfb, each time with the probe library running
# the tests of that session inside the IDE (Probe.cpp), on a copy of the demo made a Subversion
# working copy, with a config folder, a user hive and a machine hive of the run's own:
#   ide-test.sh ROOT PROBE DEMO RUN
# ROOT is the build's Lazarus folder (make-ide.sh), PROBE the probe library, DEMO the demo
# project's folder, RUN the folder the run works in (made anew). The first session runs the tests
# of the IDE, then undocks the Kavrin window and puts it somewhere; the second, after the restart,
# finds it there.
# Each session must end with exit status 0 and leave no view, module or notifier of the package.
set -uo pipefail
root=$1 probe=$2 demo_source=$3 run=$4
source "$root/env"

rm -rf "$run"
mkdir -p "$run/home"
if ! { svnadmin create "$run/repo" &&
       svn import -q -m "The demo project" "$demo_source" "file://$run/repo/Demo" &&
       svn checkout -q "file://$run/repo/Demo" "$run/Demo"; } >"$run/svn.log" 2>&1; then
  cat "$run/svn.log"; echo "ide-test: could not make the demo's working copy"; exit 1
fi
cp -a "$KAVRIN_LAZARUS_CONFIG" "$run/config"
cp -a "$XDG_CONFIG_HOME" "$run/xdg"
export XDG_CONFIG_HOME=$run/xdg HOME=$run/home
# The Subversion client the package names in its menu; the tests keep its command lines.
client=$run/svn-client
printf '#!/bin/sh\nexit 0\n' >"$client"
chmod +x "$client"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN]\n"ProcPath"="%s"\n' \
  "$client" >"$run/HKEY_LOCAL_MACHINE.reg"
export KAVRIN_HKLM_FILE=$run/HKEY_LOCAL_MACHINE.reg KAVRIN_HKCU_FILE=$run/HKEY_CURRENT_USER.reg
export KAVRIN_LAZARUS_PROBE=$probe KAVRIN_LAZARUS_DEMO=$run/Demo KAVRIN_LAZARUS_SVN_CLIENT=$client
# Pictures of the IDE with Kavrin docked, undocked and restarted, for a person to look at.
export KAVRIN_LAZARUS_SCREENSHOTS=$run

failed=0
session() {
  local name=$1 filter=$2
  echo "== session $name ($filter)"
  local start=$SECONDS
  KAVRIN_LAZARUS_PROBE_FILTER=$filter KAVRIN_LAZARUS_PROBE_RESULT=$run/$name.result \
  KAVRIN_LAZARUS_REPORT=$run/$name.report \
    timeout 75 xvfb-run -a -s "-screen 0 1280x800x24" \
      "$KAVRIN_LAZARUS_IDE" --force-new-instance --pcp="$run/config" "$run/Demo/Demo.lpi" >"$run/$name.log" 2>&1
  local rc=$?
  grep -E '^\[( RUN|       OK|  FAILED|==========|  PASSED)' "$run/$name.log"
  grep -B2 -A8 -E 'Failure$|Kavrin:' "$run/$name.log" | grep -v '^\[' | head -60
  echo "IDE exit status $rc after $((SECONDS - start)) s"
  [ "$rc" -eq 0 ] || { echo "ide-test: the IDE ended with status $rc (log: $run/$name.log)"; failed=1; }
  if ! grep -qx OK "$run/$name.result" 2>/dev/null; then
    echo "ide-test: the tests of session $name did not pass (log: $run/$name.log)"; failed=1
  fi
  # Quitting unloads the package and leaves nothing of it.
  if ! grep -qx 'package: unloaded' "$run/$name.report" 2>/dev/null; then
    echo "ide-test: session $name: the package was not unloaded at the IDE's close"; failed=1
  fi
  for line in 'views: 0' 'modules: 0' 'IDE notifiers: 0' 'menu items: 0' 'forms: 0'; do
    grep -qx "$line" "$run/$name.report" 2>/dev/null ||
      { echo "ide-test: session $name left after the IDE's close: $(cat "$run/$name.report" 2>/dev/null)"; failed=1; break; }
  done
}

# The first session ends with the Kavrin window undocked and put at its place, in an IDE that
# showed the Filters dialog; it quits as any other.
session first 'LazarusIDE.*:Restart.WindowPlaceBeforeTheRestart'
session after-restart 'Restart.WindowPlaceAfterTheRestart'
cat "$run"/*.result 2>/dev/null | awk '/^[0-9]+ passed, [0-9]+ failed$/ { p += $1; f += $3 } END { printf "%d passed, %d failed\n", p, f }'
exit $failed
