/*
 * Holds the rows of one query in memory and lets callers walk, read and change them in the manner
 * of DAO. leeFilas steps the select to its end and copies each value into a cell table, with texts
 * in blocks of their own; moving and reading then go by row index. Changes gather in a buffer
 * between Edit or AddNew and Update, which writes them through the connection and checks that an
 * edited row is still the one read. Deleted rows are only marked and new ones are appended, so a
 * row's index never changes and serves as its bookmark.
 */
#include "recordset.h"

#include "errorbd.h"
#include "jetsql.h"
#include "recordsetdatos.h"

#include <QDateTime>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

[[noreturn]] void sinRegistro()
{
    throw ErrorBD(ErrorBD::SinRegistroActual, QStringLiteral("No hay un registro activo."));
}

[[noreturn]] void soloLectura()
{
    throw ErrorBD(ErrorBD::NoActualizable,
                  QStringLiteral("No se puede actualizar. La base de datos o el objeto es de solo lectura."));
}

[[noreturn]] void cerrado()
{
    throw ErrorBD(3420, QStringLiteral("El objeto no es válido o ya no está establecido."));
}

// What editing or reading again the current row needs: an open dynaset on a
// row.
void exigeFilaDinamica(const RecordsetDatos *d, bool enFila)
{
    // The order decides which error the user sees: a closed set first, then a snapshot, and only
    // then the lack of a current row.
    if (!d)
        cerrado();
    if (!d->actualizable)
        soloLectura();
    if (!enFila)
        sinRegistro();
}

int dosCifras(const char *p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

bool esCifra(char c)
{
    return c >= '0' && c <= '9';
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (also with "T"); invalid otherwise.
QDateTime fechaIso(const char *p, uint32_t len)
{
    // The length test comes first because the later tests and the date itself read up to p[9].
    if (len < 10 || !esCifra(p[0]) || !esCifra(p[3]) || p[4] != '-' || p[7] != '-')
        return QDateTime();
    // The year is put together from two pairs: "2024" gives 20 * 100 + 24.
    const QDate d(dosCifras(p) * 100 + dosCifras(p + 2), dosCifras(p + 5), dosCifras(p + 8));
    if (!d.isValid())
        return QDateTime();
    QTime t(0, 0);
    // The length guards the seconds at p[17] and p[18]; a text of 16 to 18 characters gives hours
    // and minutes only, and a shorter one midnight.
    if (len >= 19 && (p[10] == ' ' || p[10] == 'T'))
        t = QTime(dosCifras(p + 11), dosCifras(p + 14), dosCifras(p + 17));
    else if (len >= 16 && (p[10] == ' ' || p[10] == 'T'))
        t = QTime(dosCifras(p + 11), dosCifras(p + 14));
    // A time out of range, such as 25:00:00, does not spoil the date: the value becomes that day
    // at midnight.
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

QVariant valorEntero(int64_t i, TipoColumna tipo)
{
    // SQLite may hand a whole number back from a column of reals; callers still get a double, so
    // the type does not change from row to row.
    if (tipo == TipoColumna::Real)
        return double(i);
    // 2147483647 still fits an int; 2147483648 comes back as qlonglong.
    if (i >= INT32_MIN && i <= INT32_MAX)
        return int(i);
    return qlonglong(i);
}

QVariant valorTexto(const char *p, uint32_t len, TipoColumna tipo)
{
    // A text in a date column that does not read as a date is not lost: it falls through and is
    // given as a plain string.
    if (tipo == TipoColumna::Fecha) {
        const QDateTime f = fechaIso(p, len);
        if (f.isValid())
            return f;
    }
    return QString::fromUtf8(p, qsizetype(len));
}

} // namespace

// Converts by the storage class of this very value, since SQLite lets each row of a column hold a
// different one; the column's type only refines whole numbers and texts.
QVariant ValorColumna(sqlite3_value *v, TipoColumna tipo)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return valorEntero(sqlite3_value_int64(v), tipo);
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return QVariant();
    default: {
        // The text is asked for before its length: sqlite3_value_text may convert the value to
        // UTF-8, and sqlite3_value_bytes then counts the bytes of that form. Blobs take this path
        // too.
        const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return valorTexto(p, uint32_t(sqlite3_value_bytes(v)), tipo);
    }
    }
}

// ---------------------------------------------------------------------------
// Storage

namespace {

// Blocks kept for reuse: 32 MB at most. Under the address sanitizer none is
// kept, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kMaxGuardados = 0;
#else
constexpr size_t kMaxGuardados = 512;
#endif

// One list of free blocks for the whole program; the mutex guards it, because record sets may live
// in different threads.
struct Guardados {
    std::mutex m;
    std::vector<void *> libres;
};

// Never destroyed: a record set may be freed late in the program's exit.
Guardados &guardados()
{
    static Guardados *g = new Guardados;
    return *g;
}

// Blocks come from malloc, not new, because the first block of a table is grown with realloc and
// blocks are released with free.
void *reserva(size_t n)
{
    void *p = std::malloc(n);
    if (!p)
        throw std::bad_alloc();
    return p;
}

// Gives a block of any size back: to the kept ones when it has a block's size.
void suelta(void *p, size_t n)
{
    // A first block that grew to exactly kTamano is as good as one from Toma, since both come from
    // the same C allocator.
    if (n == BloquesRecordset::kTamano)
        BloquesRecordset::Devuelve(p);
    else
        std::free(p);
}

} // namespace

// Gives the block returned last, or a new one when none is kept. Its contents are whatever was
// left there, so the caller must initialise what it reads. The allocation happens after the lock
// is released.
void *BloquesRecordset::Toma()
{
    Guardados &g = guardados();
    {
        std::lock_guard<std::mutex> cerrojo(g.m);
        if (!g.libres.empty()) {
            void *p = g.libres.back();
            g.libres.pop_back();
            return p;
        }
    }
    return reserva(kTamano);
}

void BloquesRecordset::Devuelve(void *bloque)
{
    if (!bloque)
        return;
    Guardados &g = guardados();
    {
        std::lock_guard<std::mutex> cerrojo(g.m);
        if (g.libres.size() < kMaxGuardados) {
            // Room for the full list is reserved at the first return, so later push_back calls
            // under the lock never reallocate.
            if (g.libres.capacity() == 0)
                g.libres.reserve(kMaxGuardados);
            g.libres.push_back(bloque);
            return;
        }
    }
    // Reached only when the list is full or nothing may be kept; freeing is done outside the lock.
    std::free(bloque);
}

// The sizes are worked out again here because the table does not store them per block. They must
// match what NuevaFila asked for, since suelta chooses between keeping and freeing by size.
TablaCeldas::~TablaCeldas()
{
    // The first block grew by itself; the others are whole blocks unless a
    // row is longer than a block.
    const size_t fila = size_t(m_ncols) * sizeof(Celda);
    // A block taken from Toma counts as kTamano bytes even if rows do not fill it: 10 columns make
    // rows of 160 bytes, and 409 of them use 65440 of the 65536.
    const size_t entero = m_filasBloque * fila <= BloquesRecordset::kTamano ? BloquesRecordset::kTamano : m_filasBloque * fila;
    for (size_t b = 0; b < m_bloques.size(); ++b)
        suelta(m_bloques[b], b == 0 ? m_capacidadPrimero * fila : entero);
}

void TablaCeldas::FijaColumnas(int ncols)
{
    m_ncols = ncols;
    const size_t fila = size_t(ncols) * sizeof(Celda);
    // At least one row per block, even when a row alone is longer than kTamano, as happens above
    // 4096 columns of 16 bytes. The 1 for no columns keeps later divisions valid.
    m_filasBloque = fila == 0 ? 1u : uint32_t(std::max<size_t>(1, BloquesRecordset::kTamano / fila));
}

// The row goes at the end of the last block. The pointer given holds only until the next call
// while the first block is still growing, because realloc may move it.
Celda *TablaCeldas::NuevaFila()
{
    // Rows without columns are just counted; there is no memory behind them.
    if (m_ncols == 0) {
        ++m_filas;
        return nullptr;
    }
    const size_t fila = size_t(m_ncols) * sizeof(Celda);
    // Place of the new row within its block: with 409 rows per block, row 409 is place 0 of the
    // second block and row 410 is place 1.
    const uint32_t enBloque = m_filas % m_filasBloque;
    if (m_filas < m_filasBloque) {
        // The first block grows until it holds a whole block's rows.
        if (m_filas == m_capacidadPrimero) {
            // Capacity doubles from one row and stops at a full block: 1, 2, 4 and so on to 256,
            // then 409 for 10 columns. Small results thus stay small.
            const uint32_t cap = std::min(m_filasBloque, std::max(1u, m_capacidadPrimero * 2));
            void *p = std::realloc(m_bloques.empty() ? nullptr : m_bloques[0], cap * fila);
            if (!p)
                throw std::bad_alloc();
            if (m_bloques.empty())
                m_bloques.push_back(nullptr);
            m_bloques[0] = static_cast<Celda *>(p);
            m_capacidadPrimero = cap;
        }
    } else if (enBloque == 0) {
        const size_t n = m_filasBloque * fila;
        m_bloques.push_back(static_cast<Celda *>(n <= BloquesRecordset::kTamano ? BloquesRecordset::Toma() : reserva(n)));
    }
    ++m_filas;
    // Fila remembers the address of the last row asked for; it is forgotten here because the first
    // block may just have moved.
    m_filaVista = -1;
    Celda *c = m_bloques.back() + size_t(enBloque) * size_t(m_ncols);
    // The memory is raw or reused, so the cells are constructed as Null before anyone reads them.
    std::uninitialized_fill_n(c, m_ncols, Celda());
    return c;
}

TextoCeldas::~TextoCeldas()
{
    for (const Bloque &b : m_bloques)
        suelta(b.p, b.cap);
}

// Places the text after the last one written and never splits it between two blocks. A cell keeps
// block number and offset rather than a pointer, so it survives the moves of the first block. Text
// replaced later is not reclaimed.
void TextoCeldas::Anade(Celda &c, const char *p, size_t n)
{
    constexpr size_t kBloque = BloquesRecordset::kTamano;
    c.len = uint32_t(n);
    if (n == 0) {  // an empty text may come as a null pointer
        c.s.bloque = m_bloques.empty() ? 0 : uint32_t(m_bloques.size() - 1);
        c.s.off = uint32_t(m_usado);
        return;
    }
    if (m_bloques.empty() || n > m_bloques.back().cap - m_usado) {
        // Only a lone first block below full size grows. Once there is a second block, or the
        // first is full, further text opens a new block and the unused tail of the old one is
        // left.
        if (m_bloques.size() == 1 && m_usado + n <= kBloque && m_bloques[0].cap < kBloque) {
            // The first block grows in place (offsets into it stay valid).
            size_t cap = m_bloques[0].cap;
            while (cap < m_usado + n)
                cap *= 2;
            // The doubling starts at 1024: with 2000 bytes used in a block of 2048, a text of 3000
            // needs 5000 and brings it to 8192.
            cap = std::min(cap, kBloque);
            char *nuevo = static_cast<char *>(std::realloc(m_bloques[0].p, cap));
            if (!nuevo)
                throw std::bad_alloc();
            m_bloques[0] = {nuevo, cap};
        } else if (m_bloques.empty() && n <= kBloque) {
            size_t cap = 1024;
            while (cap < n)
                cap *= 2;
            m_bloques.push_back({static_cast<char *>(reserva(cap)), cap});
            m_usado = 0;
        } else {
            // A text longer than a block has one of its own.
            const bool grande = n > kBloque;
            // The long text fills its block exactly, so the next text that is not empty finds no
            // room and opens another block.
            m_bloques.push_back({static_cast<char *>(grande ? reserva(n) : BloquesRecordset::Toma()),
                                 grande ? n : kBloque});
            m_usado = 0;
        }
    }
    c.s.bloque = uint32_t(m_bloques.size() - 1);
    c.s.off = uint32_t(m_usado);
    std::memcpy(m_bloques.back().p + m_usado, p, n);
    m_usado += n;
}

// ---------------------------------------------------------------------------
// RecordsetDatos

void RecordsetDatos::leeCelda(Celda &c, sqlite3_stmt *st, int col)
{
    // One unprotected value per cell: the sqlite3_value_* calls take no lock.
    sqlite3_value *v = sqlite3_column_value(st, col);
    // Keeps the value in SQLite's own class and leaves dates and column types for valor to apply
    // at each read. The same function overwrites a cell when a row is read again.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        c.clase = Celda::Entero;
        c.i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        c.clase = Celda::Real;
        c.d = sqlite3_value_double(v);
        break;
    case SQLITE_NULL:
        c = Celda();
        break;
    default: {
        const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        // Must follow sqlite3_value_text, so that the length is that of the UTF-8 text. Anade
        // copies the bytes at once, because SQLite's pointer dies with the next step.
        const int n = sqlite3_value_bytes(v);
        c.clase = Celda::Texto;
        texto.Anade(c, p, size_t(n));
        break;
    }
    }
}

// The caller has already taken the first step, so the loop tests `rc` before stepping again. With
// `primera` set to 1, column 0 of the select is the rowid and the fields start one column later.
void RecordsetDatos::leeFilas(sqlite3_stmt *st, int primera, int rc)
{
    // Done even when the query gives no rows, because AddNew may append the first one later.
    celdas.FijaColumnas(ncols);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        if (primera)
            rowids.push_back(sqlite3_column_int64(st, 0));
        Celda *fila = celdas.NuevaFila();
        for (int c = 0; c < ncols; ++c)
            leeCelda(fila[c], st, c + primera);
        ++filas;
    }
    // The loop also ends on errors; anything but a normal end is raised instead of passing for a
    // shorter result.
    if (rc != SQLITE_DONE)
        con->lanza(rc);
    vivas = filas;
    // Snapshots leave both vectors empty, which viva and Field take to mean that no row is deleted
    // or waiting to be read.
    if (actualizable) {
        borrada.assign(size_t(filas), 0);
        pendiente.assign(size_t(filas), 0);
    }
}

// The type is applied at each read and not stored, so the cell keeps the original value that
// enlazaFila compares with the table.
QVariant RecordsetDatos::valor(int fila, int col) const
{
    const Celda &c = celdas.Fila(fila)[col];
    switch (c.clase) {
    case Celda::Nulo:
        return QVariant();
    case Celda::Entero:
        return valorEntero(c.i, tipos[size_t(col)]);
    case Celda::Real:
        return c.d;
    case Celda::Texto:
        break;
    }
    return valorTexto(texto.Datos(c), c.len, tipos[size_t(col)]);
}

// Refreshes one row from the table by its rowid. It serves rows just added, whose cells are still
// Null, as well as rows just updated. A row that is no longer there is marked as deleted and
// raises nothing here; callers test `borrada` afterwards.
void RecordsetDatos::releeFila(int fila)
{
    con->requiereAbierta();
    if (!stRelee) {
        QString lista;
        for (int c = 0; c < ncols; ++c) {
            if (!lista.isEmpty())
                lista += QLatin1Char(',');
            // A field with no base column is selected as NULL to keep column numbers equal to
            // field numbers; the loop below skips it, so it keeps the value it had.
            lista += origen[size_t(c)].isEmpty() ? QStringLiteral("NULL") : JetSql::Identificador(origen[size_t(c)]);
        }
        stRelee = con->preparada(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(lista, JetSql::Identificador(tabla)));
    }
    sqlite3_stmt *st = stRelee;
    sqlite3_bind_int64(st, 1, rowids[size_t(fila)]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // The old text of the row stays unused in the buffer.
        for (int c = 0; c < ncols; ++c)
            if (!origen[size_t(c)].isEmpty())
                leeCelda(celdas.Fila(fila)[c], st, c);
    } else if (rc == SQLITE_DONE) {
        borrada[size_t(fila)] = 1;
    } else {
        con->lanza(rc);
    }
    sqlite3_reset(st);
    // Cleared also when the row was not found, so it is not looked up at each read.
    pendiente[size_t(fila)] = 0;
}

// Builds the WHERE that both UPDATE and DELETE use, once per record set. The rowid finds the row
// and the key values prove that it is still the same one, since SQLite can give a freed rowid to a
// new row.
QString RecordsetDatos::condicionFila()
{
    if (!claveBuscada) {
        claveBuscada = true;
        const auto campo = [this](const QString &columna) {
            for (int c = 0; c < ncols; ++c)
                if (origen[size_t(c)].compare(columna, Qt::CaseInsensitive) == 0)
                    return c;
            return -1;
        };
        // Succeeds only if every column of the key is among the fields read: half a key would not
        // identify the row. An empty key counts as not found.
        const auto todos = [&](const QStringList &columnas, std::vector<int> &campos) {
            campos.clear();
            for (const QString &col : columnas) {
                const int c = campo(col);
                if (c < 0)
                    return false;
                campos.push_back(c);
            }
            return !campos.empty();
        };
        con->vigilaEsquema();
        const IndicesTabla ix = con->indicesDe(tabla);
        bool hallada = todos(ix.primaria, clave);
        // Tried in order until one unique index is wholly covered by the fields.
        for (size_t i = 0; !hallada && i < ix.unicos.size(); ++i)
            hallada = todos(ix.unicos[i], clave);
        if (!hallada) {
            // A failed attempt may have left some columns of an incomplete key here.
            clave.clear();
            for (const QString &col : ix.indexadas)
                if (const int c = campo(col); c >= 0)
                    clave.push_back(c);
        }
        if (clave.empty())
            for (int c = 0; c < ncols; ++c)
                if (!origen[size_t(c)].isEmpty())
                    clave.push_back(c);
        condicion = QStringLiteral(" WHERE rowid=?");
        // IS rather than = because a Null key value must match a Null in the table, and with = the
        // row would never be found. For a key of one field the text ends as rowid=? AND that
        // column IS ?.
        for (int c : clave)
            condicion += QStringLiteral(" AND ") + JetSql::Identificador(origen[size_t(c)]) + QStringLiteral(" IS ?");
    }
    return condicion;
}

// Binds in the order in which condicionFila wrote its marks, so that one must have run first to
// fill `clave`. The values are the cells as read, not the edited ones in the buffer.
void RecordsetDatos::enlazaFila(sqlite3_stmt *st, int desde, int fila)
{
    sqlite3_bind_int64(st, desde++, rowids[size_t(fila)]);
    for (int c : clave) {
        const Celda &v = celdas.Fila(fila)[c];
        switch (v.clase) {
        case Celda::Nulo:
            sqlite3_bind_null(st, desde);
            break;
        case Celda::Entero:
            sqlite3_bind_int64(st, desde, v.i);
            break;
        case Celda::Real:
            sqlite3_bind_double(st, desde, v.d);
            break;
        case Celda::Texto:
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on a
            // text block that may move.
            sqlite3_bind_text(st, desde, texto.Datos(v), int(v.len), SQLITE_TRANSIENT);
            break;
        }
        ++desde;
    }
}

void RecordsetDatos::faltaFila(int fila)
{
    // Asks by rowid alone: if a row answers, only the key comparison failed, so the number now
    // belongs to a row with other key values.
    sqlite3_stmt *st = con->preparada(QStringLiteral("SELECT 1 FROM %1 WHERE rowid=?").arg(JetSql::Identificador(tabla)));
    sqlite3_bind_int64(st, 1, rowids[size_t(fila)]);
    const bool otra = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    if (otra)
        throw ErrorBD(ErrorBD::RegistroCambiado,
                      QStringLiteral("Se ha detenido el proceso porque usted y otro usuario están intentando cambiar "
                                     "los mismos datos al mismo tiempo: el registro ya no es el que se leyó."));
    // Marked before raising, so that later moves skip the row and the count no longer includes it.
    borrada[size_t(fila)] = 1;
    --vivas;
    throw ErrorBD(ErrorBD::RegistroBorrado, QStringLiteral("El registro se ha eliminado."));
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset() = default;
// These members are defined here because unique_ptr needs the complete RecordsetDatos to destroy
// it, and the header only declares it.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&other) noexcept = default;
Recordset &Recordset::operator=(Recordset &&other) noexcept = default;
Recordset::Recordset(std::unique_ptr<RecordsetDatos> datos) : d(std::move(datos)) {}

bool Recordset::IsOpen() const
{
    return d != nullptr;
}

// Closing twice is an error, like any other use of a closed set; IsOpen is the call that can be
// made at any time.
void Recordset::Close()
{
    if (!d)
        cerrado();
    d.reset();
}

// An empty set is at both ends at once. A set whose rows were all deleted is not: its position
// stays on a marked row until it is moved.
bool Recordset::Eof() const
{
    if (!d)
        cerrado();
    return d->filas == 0 || d->pos >= d->filas;
}

bool Recordset::Bof() const
{
    if (!d)
        cerrado();
    return d->filas == 0 || d->pos < 0;
}

// Skips deleted rows. With none left it raises the error and leaves the position as it was, though
// an edit in progress is already dropped.
void Recordset::MoveFirst()
{
    if (!d)
        cerrado();
    d->modo = SinEdicion;
    for (int f = 0; f < d->filas; ++f) {
        if (d->viva(f)) {
            d->pos = f;
            return;
        }
    }
    sinRegistro();
}

void Recordset::MoveLast()
{
    if (!d)
        cerrado();
    d->modo = SinEdicion;
    for (int f = d->filas - 1; f >= 0; --f) {
        if (d->viva(f)) {
            d->pos = f;
            return;
        }
    }
    sinRegistro();
}

// From the last live row this goes to `filas`, which is EOF, without error; only a further call
// raises one. From BOF it goes to the first live row, and from a deleted row to the next live one.
void Recordset::MoveNext()
{
    if (Eof())
        sinRegistro();
    d->modo = SinEdicion;
    int f = d->pos + 1;
    while (f < d->filas && !d->viva(f))
        ++f;
    d->pos = f;
}

// The mirror of MoveNext: from EOF it reaches the last live row, and from the first live row it
// stops at -1, which is BOF.
void Recordset::MovePrevious()
{
    if (Bof())
        sinRegistro();
    d->modo = SinEdicion;
    int f = d->pos - 1;
    while (f >= 0 && !d->viva(f))
        --f;
    d->pos = f;
}

int Recordset::RecordCount() const
{
    if (!d)
        cerrado();
    return d->vivas;
}

int Recordset::AbsolutePosition() const
{
    if (Eof() || Bof())
        return -1;
    // With no row deleted, index and position are the same and nothing needs counting.
    if (d->vivas == d->filas)
        return d->pos;
    // Counts the live rows before the current one: with five rows and row 1 deleted, index 3 is
    // position 2.
    int n = 0;
    for (int f = 0; f < d->pos; ++f)
        n += d->borrada[size_t(f)] ? 0 : 1;
    return n;
}

// The inverse of AbsolutePosition, by the same count: with row 1 of five deleted, position 2 lands
// on index 3. The cost grows with the number of rows.
void Recordset::SetAbsolutePosition(int posicion)
{
    if (!d)
        cerrado();
    if (posicion < 0 || posicion >= d->vivas)
        sinRegistro();
    d->modo = SinEdicion;
    int n = -1;
    for (int f = 0; f < d->filas; ++f) {
        if (d->viva(f)) {
            if (++n == posicion) {
                d->pos = f;
                return;
            }
        }
    }
}

// The mark is the plain row index, which deleted and added rows leave unchanged.
int Recordset::Bookmark() const
{
    if (Eof() || Bof())
        sinRegistro();
    return d->pos;
}

void Recordset::SetBookmark(int marca)
{
    if (!d)
        cerrado();
    if (marca < 0 || marca >= d->filas || !d->viva(marca))
        throw ErrorBD(3159, QStringLiteral("No es un marcador válido."));
    d->modo = SinEdicion;
    d->pos = marca;
}

int Recordset::LastModified() const
{
    if (!d)
        cerrado();
    return d->ultimaModificada;
}

int Recordset::FieldCount() const
{
    if (!d)
        cerrado();
    return d->ncols;
}

QString Recordset::FieldName(int indice) const
{
    if (!d)
        cerrado();
    if (indice < 0 || indice >= d->ncols)
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));
    return d->nombres.at(indice);
}

// Tries an exact match first, then one that ignores case through `indice`, which also knows names
// with their table. Only an exact match moves the starting point for the next search.
int Recordset::FieldIndex(const QString &nombre) const
{
    if (!d)
        cerrado();
    // Callers mostly name fields in their order: start after the last one found.
    const int n = d->ncols;
    for (int k = 0; k < n; ++k) {
        // With five fields and the last one found at 1, the order is 2, 3, 4, 0, 1. The sum stays
        // below 2n, so one subtraction is enough to wrap.
        int i = d->ultimoCampo + 1 + k;
        if (i >= n)
            i -= n;
        const QString &c = d->nombres.at(i);
        if (c.size() == nombre.size() && c == nombre) {
            d->ultimoCampo = i;
            return i;
        }
    }
    const auto it = d->indice.constFind(nombre.toUpper());
    return it != d->indice.constEnd() ? it.value() : -1;
}

static int indiceObligado(const Recordset &rs, const QString &nombre)
{
    const int i = rs.FieldIndex(nombre);
    if (i < 0)
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada,
                      QStringLiteral("Elemento no encontrado en esta colección (%1).").arg(nombre));
    return i;
}

QVariant Recordset::Field(const QString &nombre) const
{
    return Field(indiceObligado(*this, nombre));
}

// In the quick test a negative index or position turns into a huge unsigned number, so one
// comparison covers both bounds. Everything it turns down goes through the checks below, which
// find the exact error or the right source of the value.
QVariant Recordset::Field(int indice) const
{
    // The common case: a row of a snapshot, or an unchanged dynaset row.
    if (d && d->modo == SinEdicion && unsigned(indice) < unsigned(d->ncols) && unsigned(d->pos) < unsigned(d->filas)
        && (d->borrada.empty() || (!d->borrada[size_t(d->pos)] && !d->pendiente[size_t(d->pos)])))
        return d->valor(d->pos, indice);
    if (!d)
        cerrado();
    if (indice < 0 || indice >= d->ncols)
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));
    // During an edit or an addition, a field already set reads as its new value, before Update
    // writes it.
    if (d->modo != SinEdicion && d->cambiado[size_t(indice)])
        return d->buffer[size_t(indice)];
    // A new row has no stored cells yet, and the current position still belongs to another row, so
    // fields not set read as Null.
    if (d->modo == EnAlta)
        return QVariant();
    if (Eof() || Bof())
        sinRegistro();
    if (!d->borrada.empty()) {
        // The pending row is read before the deleted mark is tested, because this read may be what
        // sets the mark.
        if (d->pendiente[size_t(d->pos)])
            d->releeFila(d->pos);
        if (d->borrada[size_t(d->pos)])
            throw ErrorBD(ErrorBD::RegistroBorrado, QStringLiteral("El registro se ha eliminado."));
    }
    return d->valor(d->pos, indice);
}

QString Recordset::Text(const QString &nombre) const
{
    const QVariant v = Field(nombre);
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime f = v.toDateTime();
        // A date at midnight is shown without its time: 5 March 2024 at 00:00:00 gives
        // "05/03/2024".
        return f.time() == QTime(0, 0) ? f.toString(QStringLiteral("dd/MM/yyyy"))
                                       : f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return v.toString();
}

void Recordset::SetField(const QString &nombre, const QVariant &valor)
{
    SetField(indiceObligado(*this, nombre), valor);
}

// Only notes the value in the buffer; the table is not touched until Update. Setting a field twice
// keeps the last value.
void Recordset::SetField(int indice, const QVariant &valor)
{
    if (!d)
        cerrado();
    if (indice < 0 || indice >= d->ncols)
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));
    if (!d->actualizable)
        soloLectura();
    if (d->modo == SinEdicion)
        throw ErrorBD(ErrorBD::SinAddNewNiEdit, QStringLiteral("Actualizar o CancelarActualizar sin AgregarNuevo o Editar."));
    // A field with no base column, such as a calculated one, has nowhere to be written.
    if (d->origen[size_t(indice)].isEmpty())
        throw ErrorBD(3164, QStringLiteral("No se puede actualizar el campo."));
    d->buffer[size_t(indice)] = valor;
    d->cambiado[size_t(indice)] = 1;
}

bool Recordset::Updatable() const
{
    if (!d)
        cerrado();
    return d->actualizable;
}

// Opens an edit with no field marked. Calling it again before Update discards the values set so
// far.
void Recordset::Edit()
{
    exigeFilaDinamica(d.get(), d && !Eof() && !Bof());
    if (d->borrada[size_t(d->pos)])
        throw ErrorBD(ErrorBD::RegistroBorrado, QStringLiteral("El registro se ha eliminado."));
    if (d->buffer.size() != size_t(d->ncols))
        d->buffer.assign(size_t(d->ncols), QVariant());
    // These marks alone tell which buffer values count, so old values need not be wiped.
    d->cambiado.assign(size_t(d->ncols), 0);
    d->modo = EnEdicion;
}

void Recordset::Relee()
{
    exigeFilaDinamica(d.get(), d && !Eof() && !Bof());
    // CancelUpdate raises an error when nothing is being edited, hence the test.
    if (d->modo != SinEdicion)
        CancelUpdate();
    if (!d->borrada[size_t(d->pos)])
        d->releeFila(d->pos);
}

// Needs no current row, so it works on an empty set. The position does not move.
void Recordset::AddNew()
{
    if (!d)
        cerrado();
    if (!d->actualizable)
        soloLectura();
    // Values left in the buffer are not read: only fields marked as changed are.
    if (d->buffer.size() != size_t(d->ncols))
        d->buffer.assign(size_t(d->ncols), QVariant());
    d->cambiado.assign(size_t(d->ncols), 0);
    d->modo = EnAlta;
}

// Drops the changes just by leaving the mode; the cells were never altered, so there is nothing to
// restore.
void Recordset::CancelUpdate()
{
    if (!d)
        cerrado();
    if (d->modo == SinEdicion)
        throw ErrorBD(ErrorBD::SinAddNewNiEdit, QStringLiteral("Actualizar o CancelarActualizar sin AgregarNuevo o Editar."));
    d->modo = SinEdicion;
}

// Writes what Edit or AddNew began, with only the fields that were set. An edit changes one
// existing row and reads it again; an addition inserts and appends a row whose values are read
// later, when first needed. On an SQLite error the mode is kept.
void Recordset::Update()
{
    if (!d)
        cerrado();
    if (d->modo == SinEdicion)
        throw ErrorBD(ErrorBD::SinAddNewNiEdit, QStringLiteral("Actualizar o CancelarActualizar sin AgregarNuevo o Editar."));
    d->con->requiereAbierta();
    const size_t n = size_t(d->ncols);

    if (d->modo == EnEdicion) {
        // An edit that set no field writes nothing, yet still ends normally and counts as the last
        // modification.
        if (std::find(d->cambiado.begin(), d->cambiado.end(), 1) != d->cambiado.end()) {
            // A row added here is read before it is compared.
            if (d->pendiente[size_t(d->pos)])
                d->releeFila(d->pos);
            if (d->borrada[size_t(d->pos)])
                throw ErrorBD(ErrorBD::RegistroBorrado, QStringLiteral("El registro se ha eliminado."));
            // The statement is kept while the same fields change.
            if (!d->stEdicion || d->mascaraEdicion != d->cambiado) {
                QString sets;
                for (size_t c = 0; c < n; ++c) {
                    if (!d->cambiado[c])
                        continue;
                    if (!sets.isEmpty())
                        sets += QLatin1Char(',');
                    sets += JetSql::Identificador(d->origen[c]) + QStringLiteral("=?");
                }
                // The marks for new values come before those of the condition, and the binding
                // below follows the same order.
                d->stEdicion = d->con->preparada(QStringLiteral("UPDATE %1 SET %2").arg(JetSql::Identificador(d->tabla), sets)
                                                 + d->condicionFila());
                d->mascaraEdicion = d->cambiado;
            }
            sqlite3_stmt *st = d->stEdicion;
            // Parameters count from 1: with two fields changed they take 1 and 2, the rowid goes
            // to 3 and the key values from 4 on.
            int k = 1;
            for (size_t c = 0; c < n; ++c)
                if (d->cambiado[c])
                    enlazaValor(st, k++, d->buffer[c], d->tipos[c]);
            d->enlazaFila(st, k, d->pos);
            const int rc = sqlite3_step(st);
            // The result was saved first; the reset ends the statement, ready for the next use,
            // whether it worked or not.
            sqlite3_reset(st);
            if (rc != SQLITE_DONE)
                d->con->lanza(rc);
            // The edit stays open, with its values, for the caller to retry or cancel.
            if (sqlite3_changes(d->con->db) != 1)
                d->faltaFila(d->pos);
            // The table may hold something other than what was sent, for example after SQLite
            // converts it to the column's type, so the cells are read back. The next change also
            // compares against them.
            d->releeFila(d->pos);
        }
        d->ultimaModificada = d->pos;
        d->modo = SinEdicion;
        return;
    }

    // A new row: the insert statement is kept while the same fields are set.
    if (d->mascaraAlta != d->cambiado || d->sqlAlta.isEmpty()) {
        QString cols, marcas;
        for (size_t c = 0; c < n; ++c) {
            if (!d->cambiado[c])
                continue;
            if (!cols.isEmpty()) {
                cols += QLatin1Char(',');
                marcas += QLatin1Char(',');
            }
            cols += JetSql::Identificador(d->origen[c]);
            marcas += QLatin1Char('?');
        }
        // With no field set there is no column list to write, so SQLite fills the row with its
        // defaults. Two fields A and B give two names and two marks.
        d->sqlAlta = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(JetSql::Identificador(d->tabla))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(JetSql::Identificador(d->tabla), cols, marcas);
        d->mascaraAlta = d->cambiado;
        d->stAlta = d->con->preparada(d->sqlAlta);
    }
    // The connection is open (checked above), so its cached statement is alive.
    sqlite3_stmt *st = d->stAlta;
    int k = 1;
    for (size_t c = 0; c < n; ++c)
        if (d->cambiado[c])
            enlazaValor(st, k++, d->buffer[c], d->tipos[c]);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        d->con->lanza(rc);

    // Taken before `filas` grows: otherwise a set at EOF would find itself on the new row. With
    // three rows and position 3, both become 4 and it stays at EOF.
    const bool enFin = d->pos >= d->filas;
    // Read straight after the insert, because a later insert on this connection would replace the
    // number.
    d->rowids.push_back(sqlite3_last_insert_rowid(d->con->db));
    d->celdas.NuevaFila();
    d->borrada.push_back(0);
    // The Null cells just appended are placeholders: this mark makes Field, Update and Delete read
    // the row first, bringing in defaults and its real values.
    d->pendiente.push_back(1);
    // The new row's index is the old count, so this must come before the increment.
    d->ultimaModificada = d->filas;
    ++d->filas;
    ++d->vivas;
    if (enFin)
        d->pos = d->filas;
    d->modo = SinEdicion;
}

void Recordset::Delete()
{
    if (!d)
        cerrado();
    if (!d->actualizable)
        soloLectura();
    if (Eof() || Bof())
        sinRegistro();
    if (d->borrada[size_t(d->pos)])
        throw ErrorBD(ErrorBD::RegistroBorrado, QStringLiteral("El registro se ha eliminado."));
    // The condition compares cells with the table, so a row just added needs its real values
    // first; that read may also show that it is gone, hence the second test.
    if (d->pendiente[size_t(d->pos)])
        d->releeFila(d->pos);
    if (d->borrada[size_t(d->pos)])
        throw ErrorBD(ErrorBD::RegistroBorrado, QStringLiteral("El registro se ha eliminado."));
    sqlite3_stmt *st = d->con->preparada(QStringLiteral("DELETE FROM %1").arg(JetSql::Identificador(d->tabla))
                                         + d->condicionFila());
    d->enlazaFila(st, 1, d->pos);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        d->con->lanza(rc);
    // No row changed means that the rowid or the key no longer matched; faltaFila finds out which
    // and raises the error.
    if (sqlite3_changes(d->con->db) != 1)
        d->faltaFila(d->pos);
    // The position stays on the deleted row: reading it raises an error until the caller moves,
    // and MoveNext goes on from there.
    d->borrada[size_t(d->pos)] = 1;
    --d->vivas;
    d->modo = SinEdicion;
}

Recordset::ModoEdicion Recordset::EditMode() const
{
    if (!d)
        cerrado();
    // The mode is kept as a plain int, with the same values as the enum.
    return ModoEdicion(d->modo);
}
