#!/usr/bin/env python3
"""Groups the sources of every target into unity units that cannot change
what any of them means.

A unit is one translation unit, so the anonymous namespace, the file-scope
statics, the using-directives and the macros of one source are seen by the
sources after it. A name N that source A defines so could hide, overload or
clash with a name that source B (or a header it includes) uses; B's use is
safe only where unqualified lookup cannot reach A's N, that is, where N is
nothing at namespace scope for B: no header B reads (the project's or the
system's) and no file-scope declaration of B names it, so each of B's uses
of N finds a local, a parameter or a class member first. A macro is never
safe. Two sources share a unit only when neither defines a name the other
could so mistake for its own, and when both use the same namespaces.

Reads "<target>\\t<source>" lines on stdin. Arguments: the project's
include folders, then "--" and the system's. Writes "<target> <group>
<source>" for every source that joins a unit.
"""
import os
import re
import sys

LOTE = 16
IDENT = re.compile(r'[A-Za-z_]\w*')
MACRO = re.compile(r'[A-Z][A-Z0-9_]*_[A-Z0-9_]*|TEST')
CLAVES = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'decltype', 'alignof',
          'static_assert', 'operator', 'noexcept', 'alignas', 'catch', 'defined'}
# Words of the language a declaration can end on.
PALABRAS = {'enum', 'struct', 'class', 'union', 'namespace', 'nullptr', 'true', 'false', 'this',
            'override', 'final', 'default', 'delete', 'mutable', 'volatile', 'extern', 'template',
            'typename', 'explicit', 'virtual', 'thread_local', 'constinit', 'consteval', 'const',
            'constexpr', 'static', 'inline', 'int', 'bool', 'auto', 'void', 'char', 'double',
            'float', 'long', 'short', 'unsigned', 'signed'}
INCLUSION = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)


def limpia(texto):
    """The code without comments, string and character literals."""
    texto = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', texto)
    return re.sub(r'//[^\n]*|/\*(?:.|\n)*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                  lambda m: '' if m.group(0).startswith('/') else '""', texto)


_crudos = {}
_textos = {}


def crudo(ruta):
    if ruta not in _crudos:
        try:
            with open(ruta, encoding='utf-8', errors='replace') as f:
                _crudos[ruta] = f.read()
        except OSError:
            _crudos[ruta] = ''
    return _crudos[ruta]


def lee(ruta):
    """The code of a file without comments and literals."""
    if ruta not in _textos:
        _textos[ruta] = limpia(crudo(ruta))
    return _textos[ruta]


_palabras = {}


def palabras(ruta):
    if ruta not in _palabras:
        _palabras[ruta] = frozenset(IDENT.findall(lee(ruta)))
    return _palabras[ruta]


class Inclusiones:
    """The headers a file reads, its own folder first for quoted names."""

    def __init__(self, proyecto, sistema):
        self.proyecto = proyecto
        self.sistema = sistema
        self.directas = {}

    def de(self, ruta):
        if ruta not in self.directas:
            halladas = []
            for forma, nombre in INCLUSION.findall(re.sub(r'//[^\n]*|/\*(?:.|\n)*?\*/', '', crudo(ruta))):
                bases = ([os.path.dirname(ruta)] if forma == '"' else []) + self.proyecto + self.sistema
                for base in bases:
                    p = os.path.normpath(os.path.join(base, nombre))
                    if os.path.isfile(p):
                        halladas.append(p)
                        break
            self.directas[ruta] = halladas
        return self.directas[ruta]

    def todas(self, ruta):
        vistas, pendientes = set(), [ruta]
        while pendientes:
            for p in self.de(pendientes.pop()):
                if p not in vistas and not p.endswith(('.cpp', '.moc')):
                    vistas.add(p)
                    pendientes.append(p)
        return vistas

    def del_proyecto(self, ruta):
        return any(ruta.startswith(c + os.sep) for c in self.proyecto)


def declaraciones(codigo):
    """The macros a source defines, the names it gives internal linkage and
    every name it declares at namespace scope (or as a friend, which only
    argument-dependent lookup finds)."""
    macros = set(re.findall(r'^\s*#\s*define\s+(\w+)', codigo, re.M))
    codigo = re.sub(r'^\s*#[^\n]*(?:\\\n[^\n]*)*', '', codigo, flags=re.M)
    internos, espacio, valores = set(), set(), set()
    miembros = {}
    # Brace stack: 'anon' for an anonymous namespace, 'ns' for a named one,
    # 'enum' for the enumerators of an unscoped enum at namespace scope,
    # 'otro' for any other block.
    pila = []
    sentencia = []

    def anota(fin):
        if not sentencia:
            return
        en_espacio = all(p == 'anon' or p[0] == 'ns' for p in pila)
        if en_espacio or 'friend' in sentencia:
            nombres = declarado(sentencia, fin, valores)
            espacio.update(nombres)
            if en_espacio and ('anon' in pila or 'static' in sentencia):
                internos.update(nombres)
            if en_espacio:
                for p in reversed(pila):
                    if p[0] == 'ns':
                        miembros.setdefault(p[1], set()).update(nombres)
                        break

    for m in re.finditer(r'[A-Za-z_]\w*|::|->|[{}();=\[\],<>]|[^\sA-Za-z_]', codigo):
        t = m.group(0)
        if t == '{':
            previas = sentencia[-3:]
            if previas[-1:] == ['namespace']:
                pila.append('anon')
            elif len(previas) >= 2 and previas[-2] == 'namespace':
                pila.append(('ns', previas[-1]))
            elif sentencia[:1] == ['extern']:
                pila.append(('ns', ''))
            else:
                anota('{')
                if all(p == 'anon' or p[0] == 'ns' for p in pila) and 'enum' in sentencia and 'class' not in sentencia \
                        and 'struct' not in sentencia[sentencia.index('enum'):]:
                    pila.append('enum')
                else:
                    pila.append('otro')
            sentencia = []
        elif t == '}':
            if pila:
                pila.pop()
            sentencia = []
        elif t == ';':
            anota(';')
            sentencia = []
        else:
            if pila and pila[-1] == 'enum' and IDENT.fullmatch(t) and (not sentencia or sentencia[-1] == ','):
                espacio.add(t)
                valores.add(t)
                if 'anon' in pila:
                    internos.add(t)
                for p in reversed(pila):
                    if p[0] == 'ns':
                        miembros.setdefault(p[1], set()).add(t)
                        break
            sentencia.append(t)
    return macros, internos, espacio, miembros, valores


def libres(codigo):
    """The names a code mentions where unqualified lookup finds them: not
    after '.', '->' or a qualifier other than the bare '::'."""
    codigo = re.sub(r'\s*(::|\.|->)\s*', r'\1', codigo)
    return set(re.findall(r'(?<![\w.>:])([A-Za-z_]\w*)', codigo)) | \
        set(re.findall(r'(?:^|[^\w>)\]])::([A-Za-z_]\w*)', codigo, re.M))


def declarado(tokens, fin, valores):
    """The names a declaration introduces; those of functions, variables
    and constants, which a second declaration could overload or make
    ambiguous, also in valores."""
    nombres = set()
    angulos = 0
    for k, t in enumerate(tokens):
        angulos += (t == '<') - (t == '>')
        if angulos == 0 and t in ('struct', 'class', 'union', 'enum') and k + 1 < len(tokens):
            s = tokens[k + 1]
            if s in ('class', 'struct') and k + 2 < len(tokens):
                s = tokens[k + 2]
            if IDENT.fullmatch(s):
                nombres.add(s)
            if fin == '{' and 'template' not in tokens[:k]:
                return nombres - PALABRAS  # the rest names its bases
    tipos = set(nombres)
    if tokens[0] == 'using':
        if len(tokens) > 2 and tokens[2] == '=':
            nombres.add(tokens[1])
        elif tokens[1:2] != ['namespace'] and IDENT.fullmatch(tokens[-1]):
            nombres.add(tokens[-1])  # a using-declaration
            valores.add(tokens[-1])
        return nombres - PALABRAS
    profundidad = 0
    asignado = False
    for k, t in enumerate(tokens):
        if t in ('(', '[', '<'):
            # A function's name, or an array's (not a qualified one, which
            # names what a header declared); template arguments name nothing.
            if t != '<' and profundidad == 0 and not asignado and k > 0 and IDENT.fullmatch(tokens[k - 1]) \
                    and tokens[k - 1] not in CLAVES and not MACRO.fullmatch(tokens[k - 1]) \
                    and (k < 2 or tokens[k - 2] != '::'):
                nombres.add(tokens[k - 1])
            profundidad += 1
        elif t in (')', ']', '>'):
            profundidad -= 1
        elif asignado:
            # An initializer names nothing new; a comma after it starts the
            # next declarator ("int a = 1, b = 2;").
            if profundidad == 0 and t == ',':
                asignado = False
        elif profundidad == 0 and t == ':' and k > 0 and tokens[k - 1] == ')':
            asignado = True
            break  # a constructor's member initializers
        elif profundidad == 0 and t in ('=', ',') and k > 0 and IDENT.fullmatch(tokens[k - 1]):
            nombres.add(tokens[k - 1])
            if t == '=':
                asignado = True
    if fin in (';', '{') and IDENT.fullmatch(tokens[-1]) and profundidad == 0 and not asignado \
            and tokens[0] not in ('typedef', 'friend', 'return') and tokens[-2:-1] != ['::']:
        nombres.add(tokens[-1])
    if tokens[0] == 'typedef' and IDENT.fullmatch(tokens[-1]):
        nombres.add(tokens[-1])
        tipos.add(tokens[-1])
    valores.update(nombres - tipos - CLAVES - PALABRAS)
    return nombres - CLAVES - PALABRAS


# Every word of the system headers read so far, and those headers.
_palabras_sistema = set()
_cabeceras_sistema = set()


class Fuente:
    def __init__(self, ruta, inclusiones):
        codigo = lee(ruta)
        self.macros, self.internos, propios, miembros, _ = declaraciones(codigo)
        self.palabras = set(palabras(ruta))
        self.usos = libres_de(ruta)
        # What unqualified lookup can find at namespace scope: the source's
        # own file-scope names, the project headers' and every word of any
        # system header (read as words only: any of them may be global).
        self.globales = set(propios)
        self.globales.update(re.findall(r'(?<![\w>)\]\s])\s*::\s*([A-Za-z_]\w*)', codigo))
        self.cabeceras = set()
        self.valores_cab, self.macros_cab = set(), set()
        declarados = set()
        for h in inclusiones.todas(ruta):
            if inclusiones.del_proyecto(h):
                self.cabeceras.add(h)
                self.palabras |= palabras(h)
                self.usos |= libres_de(h)
                m, _, e, ns, fs = declaraciones_de(h)
                self.globales |= e | m
                declarados |= e
                self.valores_cab |= fs
                self.macros_cab |= m
                for nombre, nombres in ns.items():
                    miembros.setdefault(nombre, set()).update(nombres)
            elif h not in _cabeceras_sistema:
                _cabeceras_sistema.add(h)
                _palabras_sistema.update(palabras(h))
        self.sistema = _palabras_sistema
        self.directivas = frozenset(re.findall(r'^using\s+namespace\s+([\w:]+)\s*;', codigo, re.M))
        # What a directive makes visible to the sources after this one.
        self.miembros = {d: miembros.get(d.split('::')[-1], set()) for d in self.directivas}
        # Names the source defines at namespace scope that none of its
        # project headers declares: seen by later sources as if internal.
        self.propios = self.internos | (propios - declarados)

    def confunde(self, otra):
        """Whether a name of this source could be taken for one of the other's."""
        if any(m in otra.palabras or m in otra.sistema for m in self.macros):
            return True
        propios = set(self.propios)
        for d in self.directivas - otra.directivas:
            propios |= self.miembros[d]
        comunes = propios & otra.usos
        if comunes & otra.globales or comunes & otra.sistema:
            return True
        llamadas = [n for n in self.valores_cab & otra.usos if n in otra.globales or n in otra.sistema]
        llamadas += [n for n in self.macros_cab if n in otra.palabras or n in otra.sistema]
        # The other's code also reads the headers only this one includes: a
        # function or variable they declare could overload or make ambiguous
        # one the other uses, a macro rewrite it. A type declared twice is
        # one type, or does not compile.
        for n in llamadas:
            if _declarantes[n] & self.cabeceras - otra.cabeceras:
                return True
        return False


_decl = {}
_declarantes = {}  # the project headers that declare a value or macro
_libres = {}


def libres_de(ruta):
    if ruta not in _libres:
        _libres[ruta] = frozenset(libres(re.sub(r'^\s*#[^\n]*', '', lee(ruta), flags=re.M)))
    return _libres[ruta]


def declaraciones_de(ruta):
    if ruta not in _decl:
        _decl[ruta] = declaraciones(lee(ruta))
        for n in _decl[ruta][0] | _decl[ruta][4]:
            _declarantes.setdefault(n, set()).add(ruta)
    return _decl[ruta]


def main():
    args = sys.argv[1:]
    corte = args.index('--') if '--' in args else len(args)
    proyecto = [os.path.normpath(a) for a in args[:corte]]
    sistema = [os.path.normpath(a) for a in args[corte + 1:]]
    inclusiones = Inclusiones(proyecto, sistema)

    objetivos = {}
    for linea in sys.stdin:
        partes = linea.rstrip('\n').split('\t')
        if len(partes) == 2 and partes[1].endswith(('.cpp', '.cxx', '.cc')):
            objetivos.setdefault(partes[0], []).append(partes[1])

    fuentes = {}
    for objetivo, rutas in objetivos.items():
        for f in rutas:
            if f not in fuentes:
                fuentes[f] = Fuente(f, inclusiones)

    def chocan(a, b):
        return fuentes[a].confunde(fuentes[b]) or fuentes[b].confunde(fuentes[a])

    for objetivo, rutas in objetivos.items():
        grupos = []
        for f in rutas:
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
                    print('%s %d %s' % (objetivo, n, f))
                n += 1


main()
