#!/usr/bin/env bash
# Makes the Debian package from this build, reads its fields and contents,
# unpacks it into a scratch root and checks it there as a desktop would see
# it (entries, the task files' type and who opens them), then runs the
# unpacked programs: their versions, and the player's check of a small task
# whose videos are made here.
# Usage: package-installs.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quovis-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/out/*.deb)"
echo "package: $(basename "$deb")"
fail() { echo "$*"; exit 1; }

# Fields: what the programs link against, and what they hand work to.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for lib in libqt6widgets6 libavcodec libavformat libswscale; do
  case "$depends" in *"$lib"*) ;; *) fail "missing dependency on $lib" ;; esac
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
[ "$recommends" = "xdg-utils" ] || fail "Recommends is \"$recommends\", not xdg-utils"
dpkg-deb -I "$deb" >"$scratch/info"
grep -q '^ Section: video$' "$scratch/info" || fail "not in section video"

# Contents, listed before anything is unpacked.
dpkg-deb -c "$deb" >"$scratch/contents"
for f in usr/bin/ruxtaskmanager usr/bin/ruxplayer \
         usr/share/doc/quovis/copyright usr/share/doc/quovis/changelog.gz \
         usr/share/doc/quovis/help/quovis-help.html \
         usr/share/applications/quovis-taskmanager.desktop \
         usr/share/applications/quovis-player.desktop \
         usr/share/mime/packages/quovis-task.xml \
         usr/share/icons/hicolor/scalable/apps/quovis-taskmanager.svg \
         usr/share/icons/hicolor/scalable/apps/quovis-player.svg; do
  grep -q " \./$f\$" "$scratch/contents" || fail "not in the package: $f"
done

root="$scratch/root"
dpkg -x "$deb" "$root"

# The copyright file is in Debian's machine-readable format.
copyright="$root/usr/share/doc/quovis/copyright"
head -n1 "$copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file does not name its format"
for field in Files Copyright License; do
  grep -q "^$field: " "$copyright" || fail "the copyright file has no $field field"
done

# The programs are stripped of their symbols.
for program in ruxtaskmanager ruxplayer; do
  if readelf -S "$root/usr/bin/$program" | grep -qE '\.symtab|\.debug_'; then
    fail "$program is not stripped"
  fi
done

# Desktop entries: valid, without even a hint (one main category each).
if command -v desktop-file-validate >/dev/null; then
  hints="$(desktop-file-validate "$root"/usr/share/applications/*.desktop 2>&1)" ||
    fail "$hints"
  [ -z "$hints" ] || fail "$hints"
fi

# The task files' type: "*.tsk" in lower case only, as both programs take
# them, and a double-click opens the task manager, the only program that
# claims the type.
if command -v update-mime-database >/dev/null; then
  update-mime-database "$root/usr/share/mime" 2>/dev/null
  grep -qx '50:application/x-quovis-task:\*\.tsk:cs' "$root/usr/share/mime/globs2" ||
    fail "the task type's glob is not \"*.tsk\", case-sensitive"
fi
if command -v update-desktop-database >/dev/null && command -v xdg-mime >/dev/null; then
  update-desktop-database "$root/usr/share/applications" 2>/dev/null
  home="$scratch/home"
  mkdir -p "$home"
  handler="$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
    -u GNOME_DESKTOP_SESSION_ID HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_DIRS="$home/etc" \
    XDG_DATA_DIRS="$root/usr/share" xdg-mime query default application/x-quovis-task)"
  [ "$handler" = "quovis-taskmanager.desktop" ] || fail "a task file opens with \"$handler\""
fi

# Debian's own checks, where they are installed; its errors fail.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" 2>/dev/null >"$scratch/lintian" || true
  cat "$scratch/lintian"
  if grep -q '^E: ' "$scratch/lintian"; then fail "lintian found errors"; fi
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
# Both programs refuse an upper-case ".TSK", which is why the type leaves it
# unclaimed.
cp "$scratch/package.tsk" "$scratch/PACKAGE.TSK"
if "$root/usr/bin/ruxtaskmanager" --dump "$scratch/PACKAGE.TSK" >/dev/null 2>&1; then
  fail "the task manager took an upper-case .TSK"
fi
