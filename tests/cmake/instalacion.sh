#!/usr/bin/env bash
# The program as installed: `cmake --install` into a prefix of its own, the
# desktop entry validated, the installed program started offscreen by a user
# who cannot write the prefix, which must come out unchanged; the build's
# database tool run with a home of its own, which must stay empty.
#
# instalacion.sh BUILD FIXTURAS_JET
set -euo pipefail
build=$1
fixturas=$2

fallos=0
falla() { echo "FALLO: $*"; fallos=$((fallos + 1)); }

tmp=$(mktemp -d)
programa=""
fin() {
  if [ -n "$programa" ]; then kill -KILL "$programa" 2>/dev/null || true; fi
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap fin EXIT
chmod 755 "$tmp"
prefijo=$tmp/prefijo

cmake --install "$build" --prefix "$prefijo" >"$tmp/instala.log" 2>&1 || { cat "$tmp/instala.log"; exit 1; }

# What must be there.
for f in bin/parvel bin/parvel-jet; do
  [ -x "$prefijo/$f" ] || falla "falta $f"
done
for f in PVCmn.MDB PVOlivo.MDB PVLOlivo.ejp PVLOlivo4.MDB PQuenaro.mdb PvlClima.ejp PlantillaOtros_v01.xl_ .instalada; do
  [ -s "$prefijo/share/parvel/$f" ] || falla "falta share/parvel/$f"
done
ls "$prefijo/share/parvel/ayuda" >/dev/null 2>&1 || falla "falta la ayuda en share/parvel/ayuda"
# The installed comparison lets the stock sqlite3 shell check every
# installed database.
extension=$(find "$prefijo" -name parveljet.so | head -n 1)
if [ -z "$extension" ]; then
  falla "falta parveljet.so"
else
  for f in "$prefijo"/share/parvel/*.MDB "$prefijo"/share/parvel/*.mdb "$prefijo"/share/parvel/*.ejp; do
    r=$(sqlite3 -readonly "$f" ".load ${extension%.so}" "PRAGMA integrity_check" 2>&1) || true
    [ "$r" = ok ] || falla "sqlite3 con $extension: $(basename "$f"): $r"
  done
fi
escritorio=$prefijo/share/applications/parvel.desktop
if [ -f "$escritorio" ]; then
  desktop-file-validate "$escritorio" || falla "desktop-file-validate rechaza parvel.desktop"
  grep -q '^Icon=parvel$' "$escritorio" || falla "la entrada no nombra el icono parvel"
  grep -q '^Exec=parvel' "$escritorio" || falla "la entrada no arranca parvel"
else
  falla "falta share/applications/parvel.desktop"
fi
for n in 16 32 48 64 128 256; do
  icono=$prefijo/share/icons/hicolor/${n}x${n}/apps/parvel.png
  if [ -f "$icono" ]; then
    # PNG signature, then the IHDR's width and height.
    cabecera=$(od -An -tx1 -N24 "$icono" | tr -d ' \n')
    [ "${cabecera:0:16}" = 89504e470d0a1a0a ] || falla "$icono no es PNG"
    [ $((16#${cabecera:32:8})) = "$n" ] && [ $((16#${cabecera:40:8})) = "$n" ] || falla "$icono no mide ${n}x$n"
  else
    falla "falta el icono ${n}x$n"
  fi
done

# The installed programs find their libraries in the prefix, not in the build.
for f in bin/parvel bin/parvel-jet; do
  enlaces=$(env -u LD_LIBRARY_PATH ldd "$prefijo/$f")
  if grep -q 'not found' <<<"$enlaces"; then falla "$f: biblioteca no encontrada: $(grep 'not found' <<<"$enlaces")"; fi
  while read -r lib; do
    case "$lib" in
      "$prefijo"/*) ;;
      *) falla "$f carga $lib de fuera del prefijo" ;;
    esac
  done < <(awk '/libparvel/ {print $3}' <<<"$enlaces")
done

foto() { (cd "$prefijo" && find . -printf '%p %y %s %m %T@\n' | sort); }
foto >"$tmp/antes"

entorno() {
  local casa=$1
  echo env -i PATH=/usr/bin:/bin HOME="$casa" XDG_CONFIG_HOME="$casa/.config" XDG_DATA_HOME="$casa/.local/share" \
    XDG_CACHE_HOME="$casa/.cache" XDG_RUNTIME_DIR="$casa/run" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS}
}

# Started, the program copies the reference data into the user's data
# folder, works there and waits at the intro window.
arranca() {
  local casa=$1
  shift
  local datos=$casa/.local/share/Parvel/Parvel
  "$@" mkdir -m 700 "$casa/run"
  # shellcheck disable=SC2046
  "$@" $(entorno "$casa") "$prefijo/bin/parvel" >"$tmp/parvel.log" 2>&1 &
  programa=$!
  for _ in $(seq 200); do
    [ -s "$datos/PVCmn.MDB" ] && [ -s "$datos/PVLOlivo.ejp" ] && break
    kill -0 "$programa" 2>/dev/null || break
    sleep 0.1
  done
  sleep 2
  if kill -0 "$programa" 2>/dev/null; then
    kill -TERM "$programa"
    wait "$programa" 2>/dev/null || true
  else
    local rc=0
    wait "$programa" || rc=$?
    falla "el programa instalado terminó solo (estado $rc): $(cat "$tmp/parvel.log")"
  fi
  programa=""
  for f in PVCmn.MDB PVOlivo.MDB PVLOlivo.ejp ayuda; do
    [ -e "$datos/$f" ] || falla "la carpeta de datos del usuario no tiene $f"
  done
  [ ! -e "$datos/.instalada" ] || falla "la marca de la carpeta instalada se copió a la del usuario"
  cmp -s "$prefijo/share/parvel/PVCmn.MDB" "$datos/PVCmn.MDB" || falla "PVCmn.MDB de la carpeta de datos no es la instalada"
}

# The prefix's owner, who may write it, works in a folder of his own too.
mkdir -p "$tmp/duenio"
arranca "$tmp/duenio"

# A user who cannot write the prefix: nobody when the suite runs as root,
# else the prefix made read-only.
casa=$tmp/casa
mkdir -p "$casa"
como=()
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  chown nobody "$casa"
  como=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
else
  chmod -R a-w "$prefijo"
fi
arranca "$casa" "${como[@]}"

# The installed Jet reader converts a Jet file into the user's folder.
if [ -f "$fixturas/testV1997.mdb" ]; then
  cp "$fixturas/testV1997.mdb" "$casa/jet.mdb"
  chmod a+r "$casa/jet.mdb"
  # shellcheck disable=SC2046
  if "${como[@]}" $(entorno "$casa") "$prefijo/bin/parvel-jet" "$casa/jet.mdb" "$casa/convertida.mdb" >"$tmp/jet.log" 2>&1; then
    [ -s "$casa/convertida.mdb" ] || falla "parvel-jet no escribió la base convertida"
  else
    falla "parvel-jet instalado falló: $(cat "$tmp/jet.log")"
  fi
else
  echo "Sin las bases de datos Jet de prueba ($fixturas): se omite parvel-jet"
fi

chmod -R u+w "$prefijo"
foto >"$tmp/despues"
if ! diff "$tmp/antes" "$tmp/despues" >"$tmp/cambios"; then
  falla "el programa cambió el prefijo:"; cat "$tmp/cambios"
fi

# The build's database tool keeps its settings in a folder of its own.
casa2=$tmp/casa2
mkdir -p "$casa2/.config"
printf 'CREATE TABLE T (A TEXT);\nINSERT INTO T (A) VALUES (%s);\n' "'x'" >"$tmp/t.sql"
env -u PARVEL_SETTINGS_DIR HOME="$casa2" XDG_CONFIG_HOME="$casa2/.config" XDG_DATA_HOME="$casa2/.local/share" \
    QT_QPA_PLATFORM=offscreen "$build/tools/mkdb/parvel_mkdb" "$tmp/t.mdb" - "$tmp/t.sql" \
  || falla "parvel_mkdb falló"
restos=$(cd "$casa2" && find . -mindepth 1 ! -path ./.config)
[ -z "$restos" ] || falla "parvel_mkdb escribió en la carpeta del usuario: $restos"

[ "$fallos" = 0 ] || exit 1
echo "Instalación correcta"
