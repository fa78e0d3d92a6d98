#!/usr/bin/env bash
# The Debian packages as a distribution builds them and a person gets them: scripts/package
# builds the source package (dpkg-buildpackage) twice, from copies of the source tree in two
# different folders, and the two builds must give byte-identical .deb files; lintian --pedantic
# reports nothing above information. The package is then unpacked into a temporary root
# (dpkg-deb -x) and used from there without environment variables that point into it: the
# installed workbench (offscreen) loads the installed package, docks the Kavrin window and finds
# its icon although the root is no folder the desktop looks in, kavrin-sim runs a scenario
# against it, the package's autopkgtest scripts pass, the programs find their libraries in the
# root and name no build folder. The desktop entry, metainfo and file types pass their
# validators, and the maintainer scripts name kavrin-svn in a machine hive of the root and take
# it out again while the hive's other values stay byte for byte. kavrin-lazarus holds the Lazarus
# IDE package's sources, naming the installed adapter library, and that library, which loads
# beside the kavrin package and finds its libraries there.
# usage: deb-test.sh SOURCE_DIR OUT_DIR [SCREENSHOT_CHECKER]
set -euo pipefail
source=$1 out=$2 checker=${3:-}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (scripts/setup installs it)" >&2; exit 1; }; }
for tool in dpkg-buildpackage dh dpkg-deb lintian desktop-file-validate appstreamcli update-mime-database file ldd; do
  need "$tool"
done

rm -rf "$out"
mkdir -p "$out"
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -SVersion)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# Two folders of different names and depths: a path that reached the package would differ.
builds=("$out/first" "$out/second/build/folder")
for build in "${builds[@]}"; do
  echo "== scripts/package $build"
  started=$SECONDS
  if ! "$source/scripts/package" "$build" >"$out/package.log" 2>&1; then
    cat "$out/package.log" >&2
    echo "FAIL: scripts/package failed" >&2
    exit 1
  fi
  echo "built in $((SECONDS - started)) s"
done
deb=${builds[0]}/kavrin_${version}_${arch}.deb
dbgsym=${builds[0]}/kavrin-dbgsym_${version}_${arch}.deb
lazarus_deb=${builds[0]}/kavrin-lazarus_${version}_${arch}.deb
lazarus_dbgsym=${builds[0]}/kavrin-lazarus-dbgsym_${version}_${arch}.deb
changes=${builds[0]}/kavrin_${version}_${arch}.changes
for package in "$deb" "$dbgsym" "$lazarus_deb" "$lazarus_dbgsym"; do
  [ -f "$package" ] || { echo "FAIL: no $(basename "$package") in ${builds[0]}" >&2; exit 1; }
done

echo "== reproducible"
for name in "$(basename "$deb")" "$(basename "$dbgsym")" "$(basename "$lazarus_deb")" "$(basename "$lazarus_dbgsym")"; do
  if cmp -s "${builds[0]}/$name" "${builds[1]}/$name"; then
    echo "$name: the same bytes ($(stat -c %s "${builds[0]}/$name") bytes)"
  else
    fail "$name differs between the two builds"
    for build in "${builds[@]}"; do
      mkdir -p "$out/differ/$(basename "$build")"
      dpkg-deb -x "$build/$name" "$out/differ/$(basename "$build")"
      dpkg-deb -c "$build/$name" >"$out/differ/$(basename "$build").list"
    done
    diff "$out/differ/first.list" "$out/differ/folder.list" || true
    diff -rq "$out/differ/first" "$out/differ/folder" || true
  fi
done

echo "== lintian --pedantic"
status=0
lintian --pedantic --display-info --show-overrides "$changes" >"$out/lintian.log" 2>&1 || status=$?
tags=$(grep -E '^[EWIXPO]: ' "$out/lintian.log" || true)
echo "${tags:-lintian: no tags}"
if [ "$status" -gt 1 ]; then cat "$out/lintian.log" >&2; fail "lintian could not check the packages"; fi
if grep -qE '^[EW]: ' <<<"$tags"; then fail "lintian reports errors or warnings"; fi

echo "== the package"
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
for field in Recommends Suggests; do
  echo "$field: $(dpkg-deb -f "$deb" "$field")"
done
dpkg-deb -f "$deb" Recommends | grep -qw subversion || fail "subversion is not recommended"
dpkg-deb -f "$deb" Suggests | grep -qw rabbitvcs-cli || fail "RabbitVCS is not suggested"
dpkg-deb -f "$deb" Depends | grep -qw libqt6widgets6 || fail "the dependencies lack Qt (shlibdeps did not run?)"

root=$out/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$out/control"
dpkg-deb -x "$dbgsym" "$out/dbgsym"

echo "== the installed files"
# The Lazarus IDE's part is kavrin-lazarus's alone.
for file in usr/lib/kavrin/libkavrin-lazarus.so usr/share/kavrin; do
  [ ! -e "$root/$file" ] || fail "/$file is in the kavrin package"
done
for file in usr/bin/kavrin-workbench usr/bin/kavrin-sim usr/bin/kavrin-filters \
            usr/lib/kavrin/libKavrinD2010.so usr/lib/kavrin/kavrin-svn usr/lib/kavrin/kavrin-register \
            usr/lib/kavrin/libkavrin_rtl.so usr/lib/kavrin/libkavrin_vcl.so usr/lib/kavrin/libkavrin_host.so \
            usr/lib/kavrin/libkavrin_shellctrls.so usr/lib/kavrin/libkavrin_platform_posix.so \
            usr/share/applications/org.kavrin.Workbench.desktop usr/share/metainfo/org.kavrin.Workbench.metainfo.xml \
            usr/share/mime/packages/kavrin.xml usr/share/icons/hicolor/scalable/apps/org.kavrin.Workbench.svg \
            usr/share/doc/kavrin/copyright usr/share/doc/kavrin/changelog.gz \
            usr/share/man/man1/kavrin-workbench.1.gz usr/share/man/man1/kavrin-sim.1.gz \
            usr/share/man/man1/kavrin-filters.1.gz usr/share/man/man7/kavrin-svn.7.gz; do
  [ -f "$root/$file" ] || fail "/$file is not in the package"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/org.kavrin.Workbench.png
  file -b "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size" || fail "no ${size}x${size} PNG icon"
done
cmp -s "$root/usr/share/doc/kavrin/copyright" "$source/debian/copyright" || fail "the copyright file is not debian/copyright"
# Each program and library has its debugging symbols in the -dbgsym package.
for elf in "$root"/usr/bin/* "$root"/usr/lib/kavrin/*; do
  id=$(file -b "$elf" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
  [ -n "$id" ] && [ -f "$out/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
    fail "no debugging symbols for $(basename "$elf") in the -dbgsym package"
done
# No file of either package names a folder of the build (-ffile-prefix-map).
for build in "${builds[@]}"; do
  named=$(grep -rlF "$build" "$root" "$out/dbgsym" || true)
  [ -z "$named" ] || fail "these name the build folder $build: $named"
done
# Every program and library finds the runtime libraries in the root, through a RUNPATH relative
# to itself.
for elf in "$root"/usr/bin/* "$root"/usr/lib/kavrin/*; do
  while read -r library arrow resolved _; do
    case "$library" in libkavrin_*)
      [ "$arrow" = "=>" ] && case "$resolved" in "$root"/usr/*/../lib/kavrin/*|"$root"/usr/lib/kavrin/*) ;; *) false ;; esac ||
        fail "$(basename "$elf") finds $library at $resolved" ;;
    esac
  done < <(ldd "$elf")
done

echo "== kavrin-lazarus"
echo "$(basename "$lazarus_deb"): $(dpkg-deb -f "$lazarus_deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$lazarus_deb" Recommends)"
dpkg-deb -f "$lazarus_deb" Depends | grep -qF "kavrin (= $version)" || fail "kavrin-lazarus does not depend on kavrin of its version"
dpkg-deb -f "$lazarus_deb" Depends | grep -qw libqt5widgets5 || fail "kavrin-lazarus's dependencies lack Qt 5 (shlibdeps did not run?)"
dpkg-deb -f "$lazarus_deb" Recommends | grep -qw lazarus-ide-qt5 || fail "kavrin-lazarus does not recommend the Lazarus IDE (Qt 5)"
# Its files, all of them: the adapter library and the IDE package's sources.
expected=$(printf '%s\n' ./usr/lib/kavrin/libkavrin-lazarus.so ./usr/share/doc/kavrin-lazarus/changelog.gz \
  ./usr/share/doc/kavrin-lazarus/copyright ./usr/share/kavrin/lazarus/kavrin.lpk \
  ./usr/share/kavrin/lazarus/kavrinbridge.pas ./usr/share/kavrin/lazarus/kavrinlibrary.inc \
  ./usr/share/kavrin/lazarus/kavrinmenus.pas ./usr/share/kavrin/lazarus/kavrinreg.pas \
  ./usr/share/kavrin/lazarus/kavrinwindow.pas)
files=$(dpkg-deb -c "$lazarus_deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$files" = "$expected" ] || fail "kavrin-lazarus holds other files than expected: $(diff <(echo "$expected") <(echo "$files"))"
# Unpacked beside the kavrin package, as apt installs the two.
lazarus_root=$out/lazarus-root
dpkg-deb -x "$deb" "$lazarus_root"
dpkg-deb -x "$lazarus_deb" "$lazarus_root"
dpkg-deb -x "$lazarus_dbgsym" "$out/lazarus-dbgsym"
for source_file in "$source"/hosts/lazarus/pascal/*.pas "$source"/hosts/lazarus/pascal/kavrin.lpk; do
  cmp -s "$source_file" "$lazarus_root/usr/share/kavrin/lazarus/$(basename "$source_file")" ||
    fail "the package's $(basename "$source_file") is not the source's"
done
grep -qxF "KavrinLibraryPath: string = '/usr/lib/kavrin/libkavrin-lazarus.so';" \
  "$lazarus_root/usr/share/kavrin/lazarus/kavrinlibrary.inc" || fail "kavrinlibrary.inc does not name the installed adapter"
adapter=$lazarus_root/usr/lib/kavrin/libkavrin-lazarus.so
id=$(file -b "$adapter" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
[ -n "$id" ] && [ -f "$out/lazarus-dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
  fail "no debugging symbols for the adapter in the kavrin-lazarus-dbgsym package"
while read -r library arrow resolved _; do
  case "$library" in libkavrin_*)
    [ "$arrow" = "=>" ] && case "$resolved" in "$lazarus_root"/usr/lib/kavrin/*) ;; *) false ;; esac ||
      fail "the adapter finds $library at $resolved" ;;
  esac
done < <(ldd "$adapter")
named=$(grep -rlF -e "${builds[0]}" -e "${builds[1]}" "$lazarus_root" "$out/lazarus-dbgsym" || true)
[ -z "$named" ] || fail "these name a build folder: $named"
# Loaded as the IDE package loads it, the adapter answers the interface version the package's
# sources speak.
speaks=$(sed -n 's/^ *KavrinInterfaceVersion = \([0-9]*\);/\1/p' "$lazarus_root/usr/share/kavrin/lazarus/kavrinbridge.pas")
answers=$(python3 -c 'import ctypes, sys; print(ctypes.CDLL(sys.argv[1]).kavrin_lazarus_interface_version())' "$adapter" 2>&1) ||
  fail "the adapter does not load: $answers"
[ -n "$speaks" ] && [ "$answers" = "$speaks" ] || fail "the adapter speaks interface $answers, the package's sources $speaks"

# A user of their own: config, runtime folder and hives in the output folder, and a machine hive
# at its place in the root (left empty here, so the package's Subversion group stays away). The
# desktop's data folders hold nothing of the package: the workbench finds its icon in its root.
export XDG_CONFIG_HOME=$out/home/config XDG_RUNTIME_DIR=$out/home/run
export XDG_DATA_HOME=$out/home/data XDG_DATA_DIRS=$out/home/system
export KAVRIN_HKCU_FILE=$out/home/config/kavrin/registry/HKEY_CURRENT_USER.reg
export KAVRIN_HKLM_FILE=$root/etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_DATA_DIRS"
chmod 700 "$XDG_RUNTIME_DIR"

echo "== the installed workbench"
state=$out/workbench.state
if ! QT_QPA_PLATFORM=offscreen "$root/usr/bin/kavrin-workbench" --print-state --screenshot "$out/shot.png" \
     "$source/examples/Demo/Demo.dproj" >"$state" 2>"$out/workbench.err"; then
  cat "$out/workbench.err" >&2; fail "the installed workbench failed"
fi
cat "$state"
grep -qxF "package: $root/usr/lib/kavrin/libKavrinD2010.so" "$state" || fail "the workbench did not load the installed package"
grep -q '^dock: frmExplorer Kavrin' "$state" || fail "the Kavrin window is not docked"
grep -q '^file: .*/Demo.dpr$' "$state" || fail "the project's main source is not open"
grep -qxF "icon: $root/usr/share/icons/hicolor" "$state" || fail "the window's icon is not the root's"
[ -s "$out/shot.png" ] || fail "no screenshot"
if [ -n "$checker" ]; then
  "$checker" "$out/shot.png" || fail "the screenshot looks wrong"
fi

echo "== the installed programs"
sim=$("$root/usr/bin/kavrin-sim" "$source/tests/scenarios/startup.scn" 2>&1) || { echo "$sim" >&2; fail "kavrin-sim failed"; }
grep -qx '1 passed, 0 failed' <<<"$sim" || fail "kavrin-sim did not run the scenario against the installed package"
"$root/usr/bin/kavrin-filters" --help >/dev/null || fail "kavrin-filters does not start"
"$root/usr/lib/kavrin/kavrin-svn" --help >/dev/null || fail "kavrin-svn does not start"

echo "== the package's autopkgtest scripts, against the root"
tests=$(sed -n 's/^Tests: *//p' "$source/debian/tests/control")
[ -n "$tests" ] || fail "debian/tests/control names no test"
for test in $tests; do
  mkdir -p "$out/autopkgtest/$test"
  if (cd "$source" && PATH=$root/usr/bin:$PATH AUTOPKGTEST_TMP=$out/autopkgtest/$test sh "debian/tests/$test") \
       >"$out/autopkgtest/$test.log" 2>&1; then
    echo "$test: passed"
  else
    cat "$out/autopkgtest/$test.log" >&2; fail "the autopkgtest $test failed"
  fi
done

echo "== the desktop's files"
desktop-file-validate "$root/usr/share/applications/org.kavrin.Workbench.desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.kavrin.Workbench.metainfo.xml" ||
  fail "appstreamcli validate --pedantic"
# The file types merged into a copy of the system's database: each the desktop entry declares is
# known, and the extensions lead to them.
mime=$out/mime
mkdir -p "$mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/kavrin.xml" "$mime/packages/"
errors=$(XDG_DATA_DIRS=$out update-mime-database "$mime" 2>&1) || fail "update-mime-database failed"
[ -z "$errors" ] || fail "update-mime-database: $errors"
types=$(sed -n 's/^MimeType=//p' "$root/usr/share/applications/org.kavrin.Workbench.desktop" | tr ';' '\n')
for type in $types; do
  grep -qxF "$type" "$mime/types" || fail "the desktop entry's $type is no known type"
done
for glob in 'text/x-pascal:\*.pas' 'text/x-pascal:\*.dpr' 'text/x-pascal:\*.dpk' \
            'text/x-delphi-form:\*.dfm' 'application/x-delphi-project:\*.dproj'; do
  grep -q ":$glob\$" "$mime/globs2" || fail "no glob ${glob#*:} for ${glob%%:*}"
done

echo "== the maintainer scripts"
scripts=$out/control
hive=$root/etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg
# As dpkg runs them for an install into another root; the hive is the one under that root.
run_script() { env -u KAVRIN_HKLM_FILE DPKG_ROOT="$root" sh "$scripts/$1" "$2" || fail "$1 $2 failed"; }
# An install on a machine without a hive: the hive is made, holds the client, and goes again.
run_script postinst configure
grep -qxF '"ProcPath"="/usr/lib/kavrin/kavrin-svn"' "$hive" 2>/dev/null || fail "the install did not name kavrin-svn"
run_script prerm upgrade
[ -f "$hive" ] || fail "an upgrade took the hive away"
run_script prerm remove
[ ! -e "$hive" ] || fail "removal left the hive: $(cat "$hive")"
run_script postrm purge
[ ! -e "$root/etc/xdg/kavrin" ] || fail "purge left $(find "$root/etc/xdg/kavrin")"
# A hive with values of its own keeps them byte for byte.
mkdir -p "$(dirname "$hive")"
printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_LOCAL_MACHINE\SOFTWARE\Other]' '"Name"="kept"' '' \
  '[HKEY_LOCAL_MACHINE\SOFTWARE\TortoiseSVN]' '"Directory"="/opt/tsvn"' '' >"$hive"
cp "$hive" "$out/hive.before"
run_script postinst configure
grep -qxF '"ProcPath"="/usr/lib/kavrin/kavrin-svn"' "$hive" || fail "the install did not name kavrin-svn beside other values"
run_script prerm remove
run_script postrm purge
cmp -s "$hive" "$out/hive.before" || fail "the hive's other values changed: $(diff "$out/hive.before" "$hive")"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "the package passed every check"
