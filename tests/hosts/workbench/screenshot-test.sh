#!/bin/sh
# Runs the workbench on the demo project under the X server xvfb-run started, has it write a
# screenshot, and checks the picture.
# usage: screenshot-test.sh WORKBENCH PACKAGE CHECKER PROJECT OUTDIR
set -eu
workbench=$1 package=$2 checker=$3 project=$4 out=$5
rm -rf "$out"
mkdir -p "$out/config"
export XDG_CONFIG_HOME="$out/config"
"$workbench" --package "$package" --screenshot "$out/shot.png" "$project"
"$checker" "$out/shot.png"
