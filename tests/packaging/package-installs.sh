#!/usr/bin/env bash
# Makes the Debian package from this build, unpacks it into a scratch root
# and runs the unpacked programs there: their versions, and the player's
# check of a small task whose videos are made here.
# Usage: package-installs.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quovis-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/out/*.deb)"
echo "package: $(basename "$deb")"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for lib in libqt6widgets6 libavcodec libavformat libswscale; do
  case "$depends" in *"$lib"*) ;; *) echo "missing dependency on $lib"; exit 1 ;; esac
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for f in usr/bin/ruxtaskmanager usr/bin/ruxplayer \
         usr/share/doc/quovis/help/quovis-help.html \
         usr/share/applications/quovis-taskmanager.desktop \
         usr/share/applications/quovis-player.desktop \
         usr/share/icons/hicolor/scalable/apps/quovis-taskmanager.svg \
         usr/share/icons/hicolor/scalable/apps/quovis-player.svg; do
  [ -f "$root/$f" ] || { echo "not in the package: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop
fi

"$root/usr/bin/ruxtaskmanager" --version
"$root/usr/bin/ruxplayer" --version

for i in 1 2; do
  ffmpeg -v error -f lavfi -i "testsrc=size=96x64:rate=25" -frames:v 10 \
    -vf "hue=h=$((i * 90))" -c:v ffv1 "$scratch/clip $i.avi"
done
printf '%s\n' 99 0 0 1 1 1 1 0 0 '' package 2 1 "$scratch/clip 1.avi" "$scratch/clip 2.avi" |
  "$root/usr/bin/ruxtaskmanager" --make "$scratch/package.tsk"
"$root/usr/bin/ruxplayer" --check "$scratch/package.tsk"
