#!/usr/bin/env bash
# cmake --install straight into a prefix, as a user installs into ~/.local, leaves the file types
# known and the workbench among their programs: the install brings the prefix's MIME database
# and the desktop entries' cache up to date. An install staged for a package (DESTDIR) leaves
# both to the package manager's triggers.
# usage: user-install-test.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
prefix=$out/local
cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 || { cat "$out/install.log" >&2; exit 1; }
grep -qx 'text/x-delphi-form' "$prefix/share/mime/types" 2>/dev/null || fail "the prefix's MIME database lacks the form type"
grep -q ':\*\.dproj$' "$prefix/share/mime/globs2" 2>/dev/null || fail "the prefix's MIME database lacks *.dproj"
grep -qx 'application/x-delphi-project=org.kavrin.Workbench.desktop;' "$prefix/share/applications/mimeinfo.cache" 2>/dev/null ||
  fail "the desktop entries' cache does not name the workbench for projects"

staged=$out/staged
DESTDIR=$staged cmake --install "$build" --prefix /usr >"$out/staged.log" 2>&1 || { cat "$out/staged.log" >&2; exit 1; }
[ -f "$staged/usr/share/mime/packages/kavrin.xml" ] || fail "the staged install lacks the file types"
for made in usr/share/mime/types usr/share/mime/mime.cache usr/share/applications/mimeinfo.cache; do
  [ ! -e "$staged/$made" ] || fail "the staged install made /$made"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "the installs passed every check"
