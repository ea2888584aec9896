// parvel-jet ORIGEN DESTINO: reads the Jet file ORIGEN through libmdb into
// a new database of the program's own format at DESTINO (which must not
// exist), one transaction per table.
//
// It reports on standard output, one line each: "LEIDAS n" (tables read),
// "TOTAL n" (rows of all tables), "HECHO n" (rows copied so far), "FIN" after the last commit, or
// "ERROR text" before ending with status 2. The program that starts it
// counts a crash, a hang or any other end as a refused file and removes
// what was written.

#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/motivoapertura.h"
#include "platform/motivoescritura.h"
#include "platform/transaccion.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QVariantList>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

extern "C" {
#include <mdbtools.h>
}

namespace {

[[noreturn]] void termina(int codigo)
{
    std::fflush(stdout);
    // Leaves without the library's and the runtime's clean-up: a damaged
    // file can leave libmdb's state unsafe to free.
    _exit(codigo);
}

[[noreturn]] void rechaza(const QString &texto)
{
    std::printf("ERROR %s\n", texto.simplified().toUtf8().constData());
    termina(2);
}

// ": " and why the folder cannot be written, then "."; "." alone when it
// takes a write again.
QString motivoDisco(const QString &carpeta)
{
    const QString motivo = MotivoSinEscribir(carpeta, 64 * 1024);
    return motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo + QLatin1Char('.');
}

void informa(const char *clave, qint64 n)
{
    std::printf("%s %lld\n", clave, static_cast<long long>(n));
    std::fflush(stdout);
}

// A name without characters is damaged, as is one with control
// characters; brackets and quotes are written as they are (entreCorchetes).
QString nombreValido(const char *nombre, const QString &fichero)
{
    const QString n = QString::fromUtf8(nombre);
    if (n.trimmed().isEmpty())
        rechaza(QStringLiteral("La base de datos '%1' tiene un objeto sin nombre: está dañada.").arg(fichero));
    for (QChar c : n)
        if (c.unicode() < 0x20)
            rechaza(QStringLiteral("La base de datos '%1' tiene un nombre no válido: está dañada.").arg(fichero));
    return n;
}

// A name in brackets, a "]" of it written twice.
QString entreCorchetes(QString n)
{
    return QLatin1Char('[') + n.replace(QStringLiteral("]"), QStringLiteral("]]")) + QLatin1Char(']');
}

struct Columna {
    QString nombre;
    MdbColumn *col = nullptr;
    std::vector<char> enlace; // bound buffer of an OLE column
    int longitudEnlace = 0;
};

struct Indice {
    QString nombre;
    bool unico = false;
    QStringList columnas; // with " DESC" where descending
};

struct Tabla {
    QString nombre;
    MdbTableDef *def = nullptr;
    std::vector<Columna> columnas;
    std::vector<Indice> indices;
};

QString tipoColumna(const MdbColumn *c, bool jet4)
{
    switch (c->col_type) {
    case MDB_BOOL:
        return QStringLiteral("YESNO");
    case MDB_BYTE:
        return QStringLiteral("BYTE");
    case MDB_INT:
        return QStringLiteral("SHORT");
    case MDB_LONGINT:
        return c->is_long_auto ? QStringLiteral("COUNTER") : QStringLiteral("LONG");
    case MDB_COMPLEX:
        return QStringLiteral("LONG");
    case MDB_MONEY:
        return QStringLiteral("CURRENCY");
    case MDB_FLOAT:
        return QStringLiteral("SINGLE");
    case MDB_DOUBLE:
        return QStringLiteral("DOUBLE");
    case MDB_NUMERIC:
        return QStringLiteral("NUMERIC");
    case MDB_DATETIME:
        return QStringLiteral("DATETIME");
    case MDB_TEXT: {
        int n = jet4 ? c->col_size / 2 : c->col_size;
        if (n <= 0 || n > 255)
            n = 255;
        return QStringLiteral("TEXT(%1)").arg(n);
    }
    case MDB_MEMO:
        return QStringLiteral("MEMO");
    case MDB_REPID:
        return QStringLiteral("GUID");
    case MDB_BINARY:
        return QStringLiteral("BINARY");
    default:
        return QStringLiteral("LONGBINARY");
    }
}

// A libmdb text (UTF-8, freed here); Null when it gives none.
QVariant textoMdb(char *t)
{
    if (!t)
        return QVariant();
    QVariant v = QString::fromUtf8(t);
    g_free(t);
    return v;
}

// A number libmdb gives as decimal text (currency, fixed-point numbers).
QVariant numeroMdb(char *t)
{
    QVariant v = textoMdb(t);
    if (v.isNull())
        return v;
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// A single as the decimal it shows (1.1, not 1.10000002384).
double sencillo(float f)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

QVariant valor(MdbHandle *mdb, Columna &c, const MdbField &campo, const QString &fichero)
{
    MdbColumn *col = c.col;
    if (col->col_type == MDB_BOOL)
        return campo.is_null ? 0 : -1; // the null bit holds the value
    if (campo.is_null)
        return QVariant();
    const int ini = campo.start;
    const int lon = campo.siz;
    if (ini < 0 || lon < 0 || ini + lon > int(sizeof mdb->pg_buf))
        rechaza(QStringLiteral("La base de datos '%1' tiene una fila dañada.").arg(fichero));
    const unsigned char *buf = mdb->pg_buf;
    auto requiere = [&](int n) {
        if (lon < n)
            rechaza(QStringLiteral("La base de datos '%1' tiene una fila dañada.").arg(fichero));
    };
    switch (col->col_type) {
    case MDB_BYTE:
        requiere(1);
        return int(buf[ini]);
    case MDB_INT:
        requiere(2);
        return int(qint16(mdb_get_int16(mdb->pg_buf, ini)));
    case MDB_LONGINT:
    case MDB_COMPLEX:
        requiere(4);
        return qint64(qint32(mdb_get_int32(mdb->pg_buf, ini)));
    case MDB_FLOAT:
        requiere(4);
        return sencillo(mdb_get_single(mdb->pg_buf, ini));
    case MDB_DOUBLE:
        requiere(8);
        return mdb_get_double(mdb->pg_buf, ini);
    case MDB_MONEY:
        requiere(8);
        return numeroMdb(mdb_money_to_string(mdb, ini));
    case MDB_NUMERIC:
        requiere(17);
        return numeroMdb(mdb_numeric_to_string(mdb, ini, col->col_scale, col->col_prec));
    case MDB_DATETIME: {
        requiere(8);
        QVariant v = textoMdb(mdb_col_to_string(mdb, mdb->pg_buf, ini, MDB_DATETIME, lon));
        QString t = v.toString();
        if (t.endsWith(QLatin1String(" 00:00:00")))
            t.chop(9);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case MDB_TEXT:
    case MDB_MEMO: {
        if (lon == 0)
            return QString(QLatin1String(""));
        if (col->col_type == MDB_MEMO)
            requiere(MDB_MEMO_OVERHEAD);
        return textoMdb(mdb_col_to_string(mdb, mdb->pg_buf, ini, col->col_type, lon));
    }
    case MDB_REPID:
        requiere(16);
        return textoMdb(mdb_col_to_string(mdb, mdb->pg_buf, ini, MDB_REPID, lon));
    case MDB_BINARY:
        return QByteArray(reinterpret_cast<const char *>(buf + ini), lon);
    case MDB_OLE: {
        if (c.enlace.empty() || c.longitudEnlace == 0)
            return QByteArray();
        size_t n = 0;
        void *datos = mdb_ole_read_full(mdb, col, &n);
        QByteArray b(static_cast<const char *>(datos), datos ? qsizetype(n) : 0);
        std::free(datos);
        return b;
    }
    default:
        return QByteArray(reinterpret_cast<const char *>(buf + ini), lon);
    }
}

Tabla leeTabla(MdbCatalogEntry *entrada, const QString &fichero)
{
    Tabla t;
    t.nombre = nombreValido(entrada->object_name, fichero);
    t.def = mdb_read_table(entrada);
    if (!t.def || !mdb_read_columns(t.def) || t.def->num_cols == 0 || !t.def->columns
        || t.def->columns->len != t.def->num_cols || t.def->num_cols > MDB_MAX_COLS)
        rechaza(QStringLiteral("No se puede leer la tabla '%1' de la base de datos '%2': está dañada.")
                    .arg(t.nombre, fichero));
    for (unsigned i = 0; i < t.def->num_cols; ++i) {
        Columna c;
        c.col = static_cast<MdbColumn *>(g_ptr_array_index(t.def->columns, i));
        c.nombre = nombreValido(c.col->name, fichero);
        t.columnas.push_back(std::move(c));
    }
    mdb_read_indices(t.def);
    if (t.def->indices) {
        for (unsigned i = 0; i < t.def->indices->len; ++i) {
            auto *idx = static_cast<MdbIndex *>(g_ptr_array_index(t.def->indices, i));
            if (idx->index_type == 2) // the far side of a relationship
                continue;
            Indice x;
            x.nombre = QString::fromUtf8(idx->name);
            if (x.nombre.trimmed().isEmpty())
                x.nombre = QStringLiteral("Indice%1").arg(i + 1);
            nombreValido(idx->name[0] ? idx->name : "Indice", fichero);
            x.unico = idx->index_type == 1 || (idx->flags & MDB_IDX_UNIQUE);
            bool valido = idx->num_keys > 0 && idx->num_keys <= MDB_MAX_IDX_COLS;
            for (unsigned k = 0; valido && k < idx->num_keys; ++k) {
                const int n = idx->key_col_num[k];
                if (n < 1 || n > int(t.columnas.size())) {
                    valido = false;
                    break;
                }
                x.columnas << entreCorchetes(t.columnas[size_t(n - 1)].nombre)
                                  + (idx->key_col_order[k] == MDB_DESC ? QStringLiteral(" DESC") : QString());
            }
            if (valido)
                t.indices.push_back(std::move(x));
        }
    }
    return t;
}

void creaIndices(BDatos &bd, const Tabla &t)
{
    for (const Indice &x : t.indices) {
        const QString resto = QStringLiteral("INDEX ") + entreCorchetes(x.nombre) + QStringLiteral(" ON ")
                              + entreCorchetes(t.nombre) + QStringLiteral(" (") + x.columnas.join(QStringLiteral(", "))
                              + QLatin1Char(')');
        try {
            bd.Ejecutar(QStringLiteral("CREATE ") + (x.unico ? QStringLiteral("UNIQUE ") : QString()) + resto);
        } catch (const ErrorBD &) {
            // Rows that Jet held apart but this format's case folding takes
            // for equal keep a plain index; a name this format already
            // holds leaves the index out.
            if (!x.unico)
                continue;
            try {
                bd.Ejecutar(QStringLiteral("CREATE ") + resto);
            } catch (const ErrorBD &) {
            }
        }
    }
}

void copiaTabla(MdbHandle *mdb, BDatos &bd, Tabla &t, qint64 &hecho, qint64 limiteFilas, const QString &fichero)
{
    const bool jet4 = mdb->f->jet_version != MDB_VER_JET3;
    QStringList definicion, nombres, marcas;
    for (Columna &c : t.columnas) {
        definicion << entreCorchetes(c.nombre) + QLatin1Char(' ') + tipoColumna(c.col, jet4);
        nombres << entreCorchetes(c.nombre);
        marcas << QStringLiteral("?");
    }
    Transaccion tr(bd);
    bd.Ejecutar(QStringLiteral("CREATE TABLE ") + entreCorchetes(t.nombre) + QStringLiteral(" (")
                + definicion.join(QStringLiteral(", ")) + QLatin1Char(')'));
    const QString insercion = QStringLiteral("INSERT INTO ") + entreCorchetes(t.nombre) + QStringLiteral(" (")
                              + nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                              + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');

    for (size_t i = 0; i < t.columnas.size(); ++i) {
        Columna &c = t.columnas[i];
        if (c.col->col_type == MDB_OLE) {
            c.enlace.assign(std::max<size_t>(mdb->bind_size, MDB_BIND_SIZE) + 1, '\0');
            mdb_bind_column(t.def, int(i + 1), c.enlace.data(), &c.longitudEnlace);
        }
    }
    mdb_rewind_table(t.def);
    std::vector<MdbField> campos(MDB_MAX_COLS);
    qint64 filas = 0;
    QVariantList valores;
    while (mdb_fetch_row(t.def)) {
        if (++filas > limiteFilas)
            rechaza(QStringLiteral("La tabla '%1' de la base de datos '%2' está dañada.").arg(t.nombre, fichero));
        // The row again, field by field: libmdb's own reading tells an
        // empty text from Null only there.
        int inicio = 0;
        size_t longitud = 0;
        if (t.def->cur_row < 1 || mdb_find_row(mdb, int(t.def->cur_row - 1), &inicio, &longitud) != 0)
            rechaza(QStringLiteral("La tabla '%1' de la base de datos '%2' está dañada.").arg(t.nombre, fichero));
        inicio &= 0x1fff; // the row's offset without its flags
        std::fill(campos.begin(), campos.end(), MdbField{});
        const int n = mdb_crack_row(t.def, inicio, longitud, campos.data());
        if (n < int(t.columnas.size()))
            rechaza(QStringLiteral("La tabla '%1' de la base de datos '%2' está dañada.").arg(t.nombre, fichero));
        valores.clear();
        for (size_t i = 0; i < t.columnas.size(); ++i)
            valores << valor(mdb, t.columnas[i], campos[i], fichero);
        bd.Ejecutar(insercion, valores);
        ++hecho;
        if (filas % 256 == 0)
            informa("HECHO", hecho);
    }
    // A damaged chain of pages ends the reading early: the rows the table
    // says it holds must all have been read.
    if (filas != qint64(t.def->num_rows))
        rechaza(QStringLiteral("La tabla '%1' de la base de datos '%2' está dañada: tiene %3 filas y solo se han "
                               "podido leer %4. No se ha convertido.")
                    .arg(t.nombre, fichero)
                    .arg(qlonglong(t.def->num_rows))
                    .arg(filas));
    creaIndices(bd, t);
    tr.Confirma();
    informa("HECHO", hecho);
}

} // namespace

int main(int argc, char **argv)
{
#if !defined(__SANITIZE_ADDRESS__)
    // A looping reader stops at a bound instead of taking the machine's memory.
    const rlimit memoria{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &memoria);
#endif
    if (argc != 3)
        rechaza(QStringLiteral("Uso: parvel-jet ORIGEN DESTINO"));
    const QString origen = QString::fromLocal8Bit(argv[1]);
    const QString destino = QString::fromLocal8Bit(argv[2]);
    const QString fichero = QFileInfo(origen).fileName();
    // Texts come out in UTF-8 whatever the locale; a Jet 3 file's own code
    // page is taken from its header.
    setenv("MDBICONV", "UTF-8", 1);

    MdbHandle *mdb = mdb_open(argv[1], MDB_NOFLAGS);
    if (!mdb)
        rechaza(QStringLiteral("No se puede leer la base de datos '%1'.").arg(fichero));
    if (mdb->f->jet_version != MDB_VER_JET3 && mdb->f->jet_version != MDB_VER_JET4)
        rechaza(QStringLiteral("La base de datos '%1' no es de Access 97 a 2003 (Jet 3 o Jet 4).").arg(fichero));
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        rechaza(QStringLiteral("No se puede leer la lista de tablas de la base de datos '%1': está dañada.").arg(fichero));

    // Every table is read before anything is written.
    std::vector<Tabla> tablas;
    qint64 total = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type != MDB_TABLE || !mdb_is_user_table(e))
            continue;
        if (qstrnicmp(e->object_name, "MSys", 4) == 0)
            continue;
        tablas.push_back(leeTabla(e, fichero));
        total += tablas.back().def->num_rows;
        // Each table read is a sign of life for the program waiting.
        informa("LEIDAS", qint64(tablas.size()));
    }
    if (tablas.empty())
        rechaza(QStringLiteral("La base de datos '%1' no tiene tablas que leer.").arg(fichero));
    informa("TOTAL", total);

    // No table of a file holds more rows than the file has bytes: past that
    // the reader goes round a damaged chain of pages.
    const qint64 limiteFilas = QFileInfo(origen).size();
    const QString carpeta = QFileInfo(destino).absolutePath();
    try {
        if (!BDatos::CreaBaseDatos(destino))
            rechaza(QStringLiteral("No se puede crear la base de datos '%1'").arg(destino) + motivoDisco(carpeta));
        BDatos bd;
        if (bd.AbrirGrupo(destino, false) != 1)
            rechaza(QStringLiteral("No se puede abrir la base de datos '%1': %2").arg(destino, MotivoApertura(bd)));
        qint64 hecho = 0;
        for (Tabla &t : tablas)
            copiaTabla(mdb, bd, t, hecho, limiteFilas, fichero);
        // Whole in its one file, or not done: the program takes the file
        // alone.
        if (!bd.CerrarParaEntregar())
            rechaza(QStringLiteral("No se ha podido escribir entera la base de datos convertida de '%1'").arg(fichero)
                    + motivoDisco(carpeta));
    } catch (const ErrorBD &e) {
        rechaza(QStringLiteral("No se puede convertir la base de datos '%1': %2").arg(fichero, e.Description()));
    }
    std::printf("FIN\n");
    termina(0);
}
