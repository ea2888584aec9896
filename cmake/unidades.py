#!/usr/bin/env python3
"""Groups the sources of one target into unity units that cannot change
what any of them means.

A unit is one translation unit, so the anonymous namespace, the file-scope
statics, the using-directives and the macros of one source are seen by the
sources after it: a name defined there could hide, overload or clash with a
name that a later source (or a header it includes) uses. Two sources share a
unit only when neither defines such a name that the other, or a project
header it includes, mentions, and when both use the same namespaces.

Reads the source paths (one per line) on stdin and the include folders as
arguments; writes "<group> <path>" for every source that joins a unit.
"""
import os
import re
import sys

LOTE = 8
IDENT = re.compile(r'[A-Za-z_]\w*')
MACRO = re.compile(r'[A-Z][A-Z0-9_]*_[A-Z0-9_]*|TEST')
CLAVES = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'decltype', 'alignof',
          'static_assert', 'operator', 'noexcept', 'alignas', 'catch', 'defined'}


def limpia(texto):
    """The code without comments, string and character literals."""
    texto = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', texto)
    return re.sub(r'//[^\n]*|/\*(?:.|\n)*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                  lambda m: '' if m.group(0).startswith('/') else '""', texto)


def lee(ruta, cache={}):
    if ruta not in cache:
        try:
            with open(ruta, encoding='utf-8', errors='replace') as f:
                cache[ruta] = f.read()
        except OSError:
            cache[ruta] = ''
    return cache[ruta]


def inclusiones(ruta, carpetas):
    for nombre in re.findall(r'^\s*#\s*include\s*"([^"]+)"', lee(ruta), re.M):
        for base in [os.path.dirname(ruta)] + carpetas:
            p = os.path.normpath(os.path.join(base, nombre))
            if os.path.isfile(p):
                yield p
                break


def cabeceras(ruta, carpetas):
    vistas, pendientes = set(), [ruta]
    while pendientes:
        for p in inclusiones(pendientes.pop(), carpetas):
            if p not in vistas and not p.endswith(('.cpp', '.moc')):
                vistas.add(p)
                pendientes.append(p)
    return vistas


def nombres_internos(codigo):
    """Names a source gives internal linkage or leaves to later code."""
    nombres = set(re.findall(r'^\s*#\s*define\s+(\w+)', codigo, re.M))
    codigo = re.sub(r'^\s*#[^\n]*(?:\\\n[^\n]*)*', '', codigo, flags=re.M)
    # Brace stack: 'anon' for an anonymous namespace, 'ns' for a named one,
    # 'enum' for the enumerators of an unscoped enum, 'otro' for any other
    # block.
    pila = []
    sentencia = []
    for m in re.finditer(r'[A-Za-z_]\w*|::|[{}();=\[,<>]|[^\sA-Za-z_]', codigo):
        t = m.group(0)
        interno = 'anon' in pila and all(p not in ('otro', 'enum') for p in pila)
        en_archivo = all(p != 'otro' for p in pila)
        if t == '{':
            previas = sentencia[-3:]
            if previas[-1:] == ['namespace']:
                pila.append('anon')
            elif len(previas) >= 2 and previas[-2] == 'namespace':
                pila.append('ns')
            else:
                if (interno or (en_archivo and 'static' in sentencia)) and sentencia:
                    nombres |= declarado(sentencia, '{')
                    if 'enum' in sentencia and 'class' not in sentencia:
                        pila.append('enum')
                        sentencia = []
                        continue
                pila.append('otro')
            sentencia = []
        elif t == '}':
            if pila:
                pila.pop()
            sentencia = []
        elif t == ';':
            if (interno or (en_archivo and 'static' in sentencia)) and sentencia:
                nombres |= declarado(sentencia, ';')
            sentencia = []
        else:
            if pila and pila[-1] == 'enum' and IDENT.fullmatch(t) and (not sentencia or sentencia[-1] in ('{', ',')):
                nombres.add(t)
            sentencia.append(t)
    return nombres


def declarado(tokens, fin):
    """The names a namespace-scope declaration introduces."""
    nombres = set()
    for k, t in enumerate(tokens):
        if t in ('struct', 'class', 'union', 'enum') and k + 1 < len(tokens):
            s = tokens[k + 1]
            if s == 'class' and k + 2 < len(tokens):
                s = tokens[k + 2]
            if IDENT.fullmatch(s):
                nombres.add(s)
            if fin == '{' and 'template' not in tokens[:k]:
                return nombres  # the rest names its bases
    profundidad = 0
    for k, t in enumerate(tokens):
        if t in ('(', '['):
            # A function's name, or an array's.
            if profundidad == 0 and k > 0 and IDENT.fullmatch(tokens[k - 1]) \
                    and tokens[k - 1] not in CLAVES and not MACRO.fullmatch(tokens[k - 1]):
                nombres.add(tokens[k - 1])
            profundidad += 1
        elif t in (')', ']'):
            profundidad -= 1
        elif profundidad == 0 and t in ('=', ',') and k > 0 and IDENT.fullmatch(tokens[k - 1]):
            nombres.add(tokens[k - 1])
            if t == '=':
                break  # the initializer names nothing new
    if fin in (';', '{') and tokens and IDENT.fullmatch(tokens[-1]) and profundidad == 0 \
            and tokens[0] not in ('using', 'typedef', 'friend', 'return'):
        nombres.add(tokens[-1])
    if tokens[:1] == ['using'] and len(tokens) > 2 and tokens[2] == '=':
        nombres.add(tokens[1])
    if tokens[:1] == ['typedef'] and IDENT.fullmatch(tokens[-1]):
        nombres.add(tokens[-1])
    return nombres - CLAVES - {'const', 'constexpr', 'static', 'inline', 'int', 'bool', 'auto',
                               'void', 'char', 'double', 'float', 'long', 'short', 'unsigned'}


def main():
    carpetas = sys.argv[1:]
    fuentes = [l.strip() for l in sys.stdin if l.strip().endswith(('.cpp', '.cxx', '.cc'))]
    datos = {}
    for f in fuentes:
        codigo = limpia(lee(f))
        usos = set(IDENT.findall(codigo))
        for h in cabeceras(f, carpetas):
            usos |= set(IDENT.findall(limpia(lee(h))))
        directivas = frozenset(re.findall(r'^\s*using\s+namespace\s+([\w:]+)\s*;', codigo, re.M))
        datos[f] = (nombres_internos(codigo), usos, directivas)

    def chocan(a, b):
        ia, ua, da = datos[a]
        ib, ub, db = datos[b]
        return da != db or bool(ia & ub) or bool(ib & ua)

    grupos = []
    for f in fuentes:
        for g in grupos:
            if len(g) < LOTE and not any(chocan(f, o) for o in g):
                g.append(f)
                break
        else:
            grupos.append([f])
    n = 0
    for g in grupos:
        if len(g) > 1:
            for f in g:
                print('%d %s' % (n, f))
            n += 1


main()
