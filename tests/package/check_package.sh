#!/usr/bin/env bash
# Packs the build with CPack, unpacks the Debian package into a scratch root (dpkg -x, as
# root would install it, but nowhere near the system) and runs the installed programs from
# there: they must find their language libraries, help pages and examples in the
# package's data folder, not in the build tree. lintian, where installed, finds no error.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/merlux_*_amd64.deb)
version=$(sed -n 's/^project(Merlux VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ "$(basename "$deb")" = "merlux_${version}_amd64.deb" ] || { echo "unexpected name $deb"; exit 1; }

dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no Qt dependency"; exit 1; }
dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root/usr
for f in bin/merlux bin/merlux-cli bin/merlux-cli-qt bin/merlux-panelsim \
         share/merlux/lang/lang_german.dll share/merlux/lang/lang_english.dll \
         share/merlux/lang/Lang_1031.dll share/merlux/help/index.html \
         share/merlux/examples/volmar3000.big share/applications/de.volmar.Merlux.desktop \
         share/mime/packages/merlux-big.xml share/metainfo/de.volmar.Merlux.metainfo.xml \
         share/icons/hicolor/48x48/apps/de.volmar.Merlux.png \
         share/icons/hicolor/scalable/apps/de.volmar.Merlux.svg share/doc/merlux/copyright \
         share/doc/merlux/changelog.gz share/man/man1/merlux-cli.1.gz; do
  [ -e "$root/$f" ] || { echo "missing in the package: /usr/$f"; exit 1; }
done
if find "$scratch/root" -path '*/build*' | grep -q .; then echo "build paths in the package"; exit 1; fi

# The capture dissector, where Wireshark finds every user's Lua plug-ins; tshark loads it.
plugin=$(ls "$root"/lib/*/wireshark/plugins/merlux.lua 2>/dev/null || true)
[ -n "$plugin" ] || { echo "missing in the package: the Wireshark dissector merlux.lua"; exit 1; }
if command -v tshark >/dev/null 2>&1; then
  env -i HOME="$scratch" PATH=/usr/bin:/bin tshark -G protocols -X "lua_script:$plugin" 2>&1 |
    grep -q '^Merlux panel link' || { echo "tshark does not load $plugin"; exit 1; }
fi
# The installed merlux-cli names it and puts no second copy into the user's folder.
out=$(env -i HOME="$scratch" PATH=/usr/bin:/bin "$root/bin/merlux-cli" dissector --install)
grep -qF "$plugin" <<<"$out" || { echo "$out"; echo "dissector --install does not name $plugin"; exit 1; }
[ ! -e "$scratch/.local/lib/wireshark/plugins/merlux.lua" ] || { echo "a second copy"; exit 1; }
# The MQTT bridge's service: a unit template that is not enabled (no link under
# /etc/systemd), its settings' example in /etc/merlux/ kept as a configuration file.
unit=$scratch/root/lib/systemd/system/merlux-bridge@.service
[ -f "$unit" ] || { echo "missing in the package: /lib/systemd/system/merlux-bridge@.service"; exit 1; }
grep -q '^EnvironmentFile=/etc/merlux/bridge-%i.conf' "$unit" || { echo "the unit reads no /etc/merlux settings"; exit 1; }
grep -q '^ExecStart=/usr/bin/merlux-cli bridge ' "$unit" || { echo "the unit starts no bridge"; exit 1; }
[ ! -e "$scratch/root/etc/systemd" ] || { echo "the package enables a service"; exit 1; }
[ -f "$scratch/root/etc/merlux/bridge.conf.example" ] || { echo "missing in the package: /etc/merlux/bridge.conf.example"; exit 1; }
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/merlux/bridge.conf.example \
  || { echo "/etc/merlux/bridge.conf.example is no conffile"; exit 1; }
[ -f "$root/share/doc/merlux/examples/site-broker.conf" ] || { echo "missing: the site broker example"; exit 1; }

# The element type names come from the installed German library.
info=$(env -i HOME="$scratch" PATH=/usr/bin:/bin "$root/bin/merlux-cli" info "$root/share/merlux/examples/volmar3000.big")
grep -q 'OM (Optischer Melder)' <<<"$info" || { echo "$info"; echo "language library not found"; exit 1; }
env -i HOME="$scratch" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" \
  "$root/bin/merlux" --screenshot "$scratch/shot.png" "$root/share/merlux/examples/volmar3000.big"
[ -s "$scratch/shot.png" ] || { echo "no screenshot"; exit 1; }

if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb"
fi
echo "package ok: $(basename "$deb")"
