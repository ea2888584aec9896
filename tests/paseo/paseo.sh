#!/usr/bin/env bash
# A walk on a real X display: its own Xvfb on a free display number, a
# fresh home and program folder, LANG=C so that nothing Spanish comes from
# the environment. Each file of orders is one run of the program, in turn,
# over the same home (a later run sees what the earlier ones wrote).
# PARVEL_CAPTURAS names a folder for the pictures of every window.
# PARVEL_SIN_GESTOR=1 runs the walk without a window manager.
# Documents the program hands to the desktop are noted in @TMP@/abiertos.
# PARVEL_IMPRESORA=1 gives the walk a printer: a print server of its own
# (cupsd on a socket in the walk's folder) with one queue, "Pruebas", whose
# jobs are written to @TMP@/cups/impreso.
#
# paseo.sh PASEO PROGRAMA CARPETA_DE_ORDENES ORDENES [ORDENES...]
set -euo pipefail
paseo=$1
programa=$2
ordenes=$3
shift 3
[ $# -gt 0 ] || { echo "falta el fichero de órdenes"; exit 1; }

for orden in Xvfb openbox xprop xdotool pdftotext; do
  command -v "$orden" >/dev/null || { echo "falta $orden (bash scripts/setup)"; exit 1; }
done

if [ "${PARVEL_IMPRESORA:-0}" = 1 ]; then
  for orden in cupsd lpadmin lpstat; do
    command -v "$orden" >/dev/null || [ -x "/usr/sbin/$orden" ] || { echo "falta $orden (bash scripts/setup)"; exit 1; }
  done
fi

tmp=$(mktemp -d)
xvfb=""
gv=""
cups=""
fin() {
  if [ -n "$cups" ]; then kill "$cups" 2>/dev/null || true; wait "$cups" 2>/dev/null || true; fi
  if [ -n "$gv" ]; then kill "$gv" 2>/dev/null || true; wait "$gv" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap fin EXIT

# The log files of a database another test has open come and go: no part
# of the folder.
mkdir -p "$tmp/programa"
(cd "$programa" && find . -type f ! -name '*-wal' ! -name '*-shm' ! -name '*-journal' \
  -exec cp --parents -t "$tmp/programa" {} +)
mkdir -p "$tmp/casa/Documentos" "$tmp/casa/.config" "$tmp/fb"
echo 'XDG_DOCUMENTS_DIR="$HOME/Documentos"' >"$tmp/casa/.config/user-dirs.dirs"
# Xvfb picks a free display and writes its number on fd 3; its screen is
# also kept as a file (-fbdir), read when X GetImage returns black.
exec 3<> "$tmp/pantalla"
Xvfb -displayfd 3 -screen 0 1366x900x24 -fbdir "$tmp/fb" -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
# A loaded machine can take seconds to start it.
for _ in $(seq 300); do
  [ -s "$tmp/pantalla" ] && break
  sleep 0.1
done
pantalla=$(head -n1 "$tmp/pantalla" | tr -dc 0-9)
[ -n "$pantalla" ] || { echo "Xvfb no arrancó"; cat "$tmp/xvfb.log"; exit 1; }
exec 3>&-

export DISPLAY=:$pantalla
export QT_QPA_PLATFORM=xcb
export LANG=C LC_ALL=C LANGUAGE=
export HOME=$tmp/casa XDG_CONFIG_HOME=$tmp/casa/.config XDG_DATA_HOME=$tmp/casa/.local/share
export PARVEL_SHARE_DIR=$tmp/programa
export PARVEL_PASEO=$tmp
export PARVEL_FBDIR=$tmp/fb
# The desktop's opener of files is the walk's own: it notes the file it was
# asked to open in @TMP@/abiertos and starts no program of the machine.
# Anything else (a mail or web address) goes to the machine's opener.
mkdir -p "$tmp/bin"
cat >"$tmp/bin/xdg-open" <<EOF
#!/bin/sh
case "\$1" in
  /*|file:*) printf '%s\\n' "\$1" >>"$tmp/abiertos"; exit 0 ;;
esac
$(command -v xdg-open >/dev/null && echo "exec $(command -v xdg-open) \"\$@\"" || echo "exit 3")
EOF
chmod +x "$tmp/bin/xdg-open"
export PATH=$tmp/bin:$PATH
unset SESSION_MANAGER XDG_SESSION_TYPE WAYLAND_DISPLAY

if [ "${PARVEL_SIN_GESTOR:-0}" != 1 ]; then
  # A window manager, as on a desktop: it frames, stacks and focuses the
  # windows, and maps a window only when it is asked to.
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  gv=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

if [ "${PARVEL_IMPRESORA:-0}" = 1 ]; then
  PATH=$PATH:/usr/sbin
  c=$tmp/cups
  mkdir -p "$c/spool" "$c/cache" "$c/state" "$c/tmp" "$c/log"
  # Only the walk's own socket; no web pages, no looking for printers on
  # the network, every file under the walk's folder.
  cat >"$c/cupsd.conf" <<EOF
Listen $c/sock
LogLevel warn
WebInterface No
Browsing No
<Location />
Order allow,deny
Allow all
</Location>
EOF
  cat >"$c/cups-files.conf" <<EOF
ServerRoot $c
RequestRoot $c/spool
CacheDir $c/cache
StateDir $c/state
TempDir $c/tmp
AccessLog $c/log/access_log
ErrorLog $c/log/error_log
PageLog $c/log/page_log
Printcap $c/printcap
FileDevice Yes
EOF
  if [ "$(id -u)" -ne 0 ]; then
    printf 'User %s\nGroup %s\nSystemGroup %s\n' "$(id -un)" "$(id -gn)" "$(id -gn)" >>"$c/cups-files.conf"
  fi
  chmod -R go-w "$c"
  cupsd -f -c "$c/cupsd.conf" -s "$c/cups-files.conf" >"$c/log/salida" 2>&1 &
  cups=$!
  export CUPS_SERVER=$c/sock
  for _ in $(seq 100); do
    [ -S "$c/sock" ] && lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  lpadmin -p Pruebas -E -v "file://$c/impreso" -o printer-is-shared=false \
    || { echo "no se pudo crear la impresora"; cat "$c/log/"*; exit 1; }
  lpadmin -d Pruebas
fi

# The orders name the walk's folder as @TMP@, and the folder of their own
# file, where the files they open lie, as @DATOS@.
for f in "$@"; do
  datos=$(cd "$(dirname "$ordenes/$f.txt")" && pwd)
  sed -e "s|@TMP@|$tmp|g" -e "s|@DATOS@|$datos|g" "$ordenes/$f.txt" >"$tmp/$(basename "$f").txt"
done
cd "$tmp"
for f in "$@"; do
  "$paseo" "$tmp/$(basename "$f").txt"
done
