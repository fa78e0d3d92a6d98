#!/usr/bin/env bash
# Makes a private Lazarus IDE with the Kavrin package and the IDE's anchor docking built in, under a
# build folder:
#   make-ide.sh LAZARUS ROOT PACKAGE_SOURCES LIBRARY
# LAZARUS is the Lazarus installation to copy (Debian's /usr/lib/lazarus/default), ROOT the
# folder to make it in, PACKAGE_SOURCES the folder of kavrin.lpk and its units, LIBRARY the
# adapter library the package is to load. ROOT gets:
#   lazarus/  a copy of the installation, which lazbuild builds in (never the system's folder);
#             its lazarus program is the IDE with Kavrin, whose windows dock into its main window
#             (the installation's components/anchordocking/design/anchordockingdsgn.lpk)
#   config/   the IDE's primary config folder (--pcp), seeded so that the IDE asks nothing at
#             its first start: the Lazarus version, where the IDE runs from, the FpDebug debugger
#   xdg/      XDG_CONFIG_HOME for the IDE and lazbuild: an fppkg.cfg of its own (else fppkg
#             writes /etc/fppkg.cfg as root) with a stand-in rtl entry, which Debian's FPC lacks
#   package/  the package's sources, naming LIBRARY
#   env       the variables to run the IDE with (sourced by scripts/run and the tests)
# The copy is made again only when the installation's version changes; the IDE is rebuilt each
# time (seconds once its units are built). Nothing is left half made: the copy is made beside and
# moved into place, and a failed build says so with the end of its log.
set -euo pipefail
lazarus=$1 root=$2 sources=$3 library=$4
version_file=$lazarus/ide/version.inc
[ -f "$version_file" ] || { echo "make-ide: $lazarus is no Lazarus installation (no ide/version.inc)" >&2; exit 1; }
version=$(tr -d "'\r\n" <"$version_file")
docking=components/anchordocking/design/anchordockingdsgn.lpk
[ -f "$lazarus/$docking" ] || { echo "make-ide: $lazarus has no anchor docking package ($docking; Debian's lazarus-src)" >&2; exit 1; }
fpc_version=$(fpc -iV)
target=$(fpc -iTP)-$(fpc -iTO)
mkdir -p "$root"

# The copy of the installation.
if ! cmp -s "$version_file" "$root/lazarus/ide/version.inc"; then
  rm -rf "$root/lazarus.part" "$root/lazarus"
  cp -a "$lazarus/." "$root/lazarus.part"
  # The installation's lazarus is a link to the system's IDE; lazbuild puts the new one here.
  rm -f "$root/lazarus.part/lazarus"
  mv "$root/lazarus.part" "$root/lazarus"
  rm -rf "$root/config"
fi

# fppkg's configuration: Debian's FPC packages, and the stand-in entry for its runtime library.
xdg=$root/xdg
fpc_packages=
for dir in /usr/lib/*/fpc/"$fpc_version" /usr/lib/fpc/"$fpc_version" /usr/local/lib/fpc/"$fpc_version"; do
  if [ -d "$dir/fpmkinst" ]; then fpc_packages=$dir/; break; fi
done
[ -n "$fpc_packages" ] || { echo "make-ide: FPC's packages ($fpc_version) are not installed" >&2; exit 1; }
mkdir -p "$xdg/fppkg/config" "$xdg/fppkg/lib/fpc/$fpc_version/fpmkinst/$target"
cat >"$xdg/fppkg.cfg" <<EOF
[Defaults]
ConfigVersion=5
LocalRepository=$xdg/fppkg/
BuildDir={LocalRepository}build/
ArchivesDir={LocalRepository}archives/
CompilerConfigDir={LocalRepository}config/
CompilerConfig=default
FPMakeCompilerConfig=default
Downloader=FPC
InstallRepository=user

[Repository]
Name=fpc
Description=Packages which are installed along with the Free Pascal Compiler
Path=$fpc_packages
Prefix=/usr/

[Repository]
Name=user
Description=User-installed packages
Path={LocalRepository}lib/fpc/{CompilerVersion}
Prefix={LocalRepository}
EOF
cat >"$xdg/fppkg/config/default" <<EOF
[Defaults]
ConfigVersion=5
Compiler=$(command -v fpc)
OS=$(fpc -iTO)
CPU=$(fpc -iTP)
Version=$fpc_version
EOF
cat >"$xdg/fppkg/lib/fpc/$fpc_version/fpmkinst/$target/rtl.fpm" <<EOF
Name=rtl
Version=$fpc_version
CPU=$(fpc -iTP)
OS=$(fpc -iTO)
NeedLibC=N
FPMakeAddIn=N
EOF

# The IDE's configuration, seeded once per copy.
config=$root/config
if [ ! -f "$config/environmentoptions.xml" ]; then
  mkdir -p "$config"
  cat >"$config/environmentoptions.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <EnvironmentOptions>
    <Version Value="110" Lazarus="$version"/>
    <LazarusDirectory Value="$root/lazarus/"/>
    <CompilerFilename Value="$(command -v fpc)"/>
    <FPCSourceDirectory Value="/usr/share/fpcsrc/\$(FPCVER)/"/>
    <MakeFilename Value="$(command -v make)"/>
    <TestBuildDirectory Value="/tmp/"/>
    <LastCalledByLazarusFullPath Value="$root/lazarus/lazarus"/>
    <Debugger>
      <Configs>
        <Config ConfigName="FpDebug" ConfigClass="TFpDebugDebugger" Active="True"/>
      </Configs>
    </Debugger>
  </EnvironmentOptions>
</CONFIG>
EOF
fi

# The package, naming the library it loads.
mkdir -p "$root/package"
cp "$sources"/*.lpk "$sources"/*.pas "$root/package/"
library=${library//\'/\'\'}
printf "{ Written by the build: the adapter library built beside this package. }\nKavrinLibraryPath: string = '%s';\n" \
  "$library" >"$root/package/kavrinlibrary.inc.part"
if ! cmp -s "$root/package/kavrinlibrary.inc.part" "$root/package/kavrinlibrary.inc"; then
  mv "$root/package/kavrinlibrary.inc.part" "$root/package/kavrinlibrary.inc"
else
  rm "$root/package/kavrinlibrary.inc.part"
fi

printf 'export XDG_CONFIG_HOME=%q\nKAVRIN_LAZARUS_IDE=%q\nKAVRIN_LAZARUS_CONFIG=%q\n' \
  "$xdg" "$root/lazarus/lazarus" "$config" >"$root/env"

log=$root/build.log
if ! XDG_CONFIG_HOME=$xdg "$root/lazarus/lazbuild" --pcp="$config" --lazarusdir="$root/lazarus" --ws=qt5 \
     --build-ide= --add-package "$root/lazarus/$docking" --add-package "$root/package/kavrin.lpk" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "make-ide: lazbuild could not build the IDE with Kavrin (see $log)" >&2
  exit 1
fi
[ -x "$root/lazarus/lazarus" ] || { echo "make-ide: lazbuild made no IDE (see $log)" >&2; exit 1; }
touch "$root/lazarus/lazarus"
