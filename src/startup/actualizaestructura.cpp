/*
 * Upgrades a parcel database step by step from the level recorded in it. ActualizaEstructuraBD
 * sets the crop and starts one Actualizacion, whose Corre lists the steps in order; each lettered
 * or numbered step goes through paso, which makes its changes and its version record in one
 * transaction. Progress is kept in two marks, the letter at the end of NUEVOCODIGO and the step
 * number in ESTADO, and their copies in memory move on after the commit. An interrupted run
 * therefore resumes at the step that failed. The functions after the class carry out structure
 * changes the steps ask for.
 */
#include "actualizaestructura.h"

#include "actclima.h"
#include "listasactualizacion.h"

#include "core/basesdatos.h"
#include "core/copiatabla.h"
#include "core/cultivoactual.h"
#include "core/productos.h"
#include "core/textosql.h"
#include "core/versionbd.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QDir>

#include <initializer_list>
#include <stdexcept>
#include <vector>

using namespace Globales;

namespace {

// A static inside a function exists from its first use, so the callback can be set whatever the
// order in which globals are built. An empty function means that no notice is given.
std::function<void()> &avisoActualizando()
{
    static std::function<void()> f;
    return f;
}

// The callback is told the step and the index of the change about to run, and -1 before the
// record. It is called inside the transaction, so an exception from it undoes the step just as a
// failing change does.
std::function<void(const QString &, int)> &controlActualizacion()
{
    static std::function<void(const QString &, int)> f;
    return f;
}

bool esUno(short cultivo, std::initializer_list<short> cultivos)
{
    for (short c : cultivos)
        if (c == cultivo)
            return true;
    return false;
}

// One run of the upgrade over one database.
class Actualizacion
{
public:
    Actualizacion(BDatos &bd, short cultivo, bool ventana) : m_bd(bd), m_cultivo(cultivo), m_ventana(ventana) {}

    short Corre();
    // Why the run stopped, in words for the user; "" when it did not.
    const QString &Motivo() const { return m_motivo; }

private:
    // Steps test this flag before they do anything, so the ones still listed in Corre pass by
    // without effect and the first reason is the one that stays.
    void detiene(const QString &paso, const QString &motivo)
    {
        m_detenida = true;
        m_motivo = QStringLiteral("paso ") + paso + QStringLiteral(": ") + motivo;
    }
    // A step before the numbered ones: a failing disk stops the run, any
    // other failure is logged and the run goes on.
    void previo(const QString &nombre, const std::function<void()> &trabajo)
    {
        if (m_detenida)
            return;
        try {
            trabajo();
        } catch (const ErrorBD &e) {
            AnotaFallo();
            if (DetieneActualizacion(m_bd, e))
                detiene(nombre, e.Description());
        } catch (...) {
            AnotaFallo();
        }
    }

    using Cambio = std::function<void()>;

    // Runs a step's changes and its record as one transaction; false when the
    // step could not be completed (the run then stops).
    bool paso(const QString &nombre, const std::vector<Cambio> &cambios, const std::function<void()> &registro);
    // Letter step: applies while the structure letter is before Letra.
    void pasoLetra(const QString &letra, bool cultivo, const std::vector<Cambio> &cambios);
    // Numbered step of the block of letter Bloque.
    void pasoNumero(const QString &numero, const QString &bloque, bool cultivo, const std::vector<Cambio> &cambios,
                    const QString &nuevoCodigo = QString());

    // Letters compare by character code and a letter is not before itself: with m_letra "J" the
    // test is false for "G" and "J" and true for "K".
    bool antesDe(const QString &letra) const { return m_letra.compare(letra, Qt::CaseSensitive) < 0; }
    void escribe(const QString &campo, const QString &valor) { RegistraCampoVersion(m_bd, campo, valor); }
    Cambio sql(const QString &texto)
    {
        // The text is captured by value because the change runs later, inside paso, when the
        // string passed in may be gone.
        return [this, texto] { EjecutaEstructura(m_bd, texto); };
    }

    BDatos &m_bd;
    short m_cultivo;
    bool m_ventana;
    QString m_prefijo;   // first two characters of NUEVOCODIGO
    // The structure letter reached so far, the third character of NUEVOCODIGO; moved on once a
    // step is committed.
    QString m_letra;
    // The last numbered step done, compared as text. The step numbers all have five digits, so
    // text order is number order, and an empty value comes before them all.
    QString m_estado;
    short m_resultado = ActualizacionSinAviso;
    // The result a step asks for while its changes run; -1 means none. It waits here until the
    // step is committed.
    short m_resultadoPaso = -1;
    bool m_detenida = false;
    QString m_motivo;
};

bool Actualizacion::paso(const QString &nombre, const std::vector<Cambio> &cambios,
                         const std::function<void()> &registro)
{
    if (m_detenida)
        return false;
    // Cleared first, so that a result asked for by an earlier step is not taken up again by this
    // one.
    m_resultadoPaso = -1;
    try {
        // Changes and record share this transaction. An exception from any of them leaves through
        // here, so the database has either the whole step with its mark or nothing of it, and the
        // step can be tried again.
        EnTransaccion(m_bd, [&] {
            const auto &control = controlActualizacion();
            for (size_t i = 0; i < cambios.size(); ++i) {
                if (control)
                    control(nombre, int(i));
                cambios[i]();
            }
            if (control)
                control(nombre, -1);
            // Written last, when the changes have run without an exception.
            registro();
        });
    } catch (const std::exception &e) {
        AnotaFallo();
        detiene(nombre, DescripcionError(e));
        return false;
    } catch (...) {
        // An exception of another kind carries no description to show, so a fixed text takes its
        // place.
        AnotaFallo();
        detiene(nombre, QStringLiteral("error desconocido"));
        return false;
    }
    // Taken over after the commit, so a step that was undone announces nothing. A later step
    // replaces an earlier result: crop 2 coming from before "J" gets ActualizacionNovedades at J
    // and ends with ActualizacionAvisoMadurez from 70043.
    if (m_resultadoPaso >= 0)
        m_resultado = m_resultadoPaso;
    return true;
}

// The flag cultivo says whether the step concerns this database's crop. A step that does not
// concern it records nothing and leaves the letter as it was: crop 5 at "C" passes D and E by,
// does F, passes G by and goes on to J.
void Actualizacion::pasoLetra(const QString &letra, bool cultivo, const std::vector<Cambio> &cambios)
{
    if (m_detenida || !antesDe(letra) || !cultivo)
        return;
    const QString codigo = m_prefijo + letra;
    if (paso(letra, cambios, [&] { escribe(QStringLiteral("NUEVOCODIGO"), codigo); }))
        m_letra = letra;
}

// A step runs when its block is still open, its number is above ESTADO and it concerns the crop.
// With letter "N" and ESTADO "70011", 70010 and 70011 are passed by and 70012 is done for crop 3.
// A step of another crop leaves no mark of its own; the next recorded number goes past it.
void Actualizacion::pasoNumero(const QString &numero, const QString &bloque, bool cultivo,
                               const std::vector<Cambio> &cambios, const QString &nuevoCodigo)
{
    if (m_detenida || !antesDe(bloque) || m_estado.compare(numero, Qt::CaseSensitive) >= 0 || !cultivo)
        return;
    const bool hecho = paso(numero, cambios, [&] {
        // Both marks are written in the step's transaction, so a failure cannot leave the new code
        // with the old number.
        if (!nuevoCodigo.isEmpty())
            escribe(QStringLiteral("NUEVOCODIGO"), nuevoCodigo);
        escribe(QStringLiteral("ESTADO"), numero);
    });
    if (hecho) {
        m_estado = numero;
        if (!nuevoCodigo.isEmpty())
            m_letra = nuevoCodigo.mid(2, 1);
    }
}

short Actualizacion::Corre()
{
    BDatos &bd = m_bd;
    const short c = m_cultivo;

    // The answer is also false for an empty table, and the block then runs again. That is harmless
    // to the table, since CreaTablaSIG3 passes over one that exists, and it gives the copy another
    // try.
    if (!ExisteTablaSIG3(bd))
        previo(QStringLiteral("SIG3"), [&] {
            EnTransaccion(bd, [&] {
                CreaTablaSIG3(bd);
                CopiaRecintosSIG2(bd);
                GuardaCampoVersion(bd, QStringLiteral("LASTACT"), QStringLiteral("0.60"));
            });
        });
    // This and the next job are not tied to a version mark: they run on every start and find out
    // for themselves whether there is work to do.
    previo(QStringLiteral("MEDIAS2"), [&] { CreaTablasMedias(bd); });
    previo(QStringLiteral("SI/NO"), [&] { ReparaColumnasSiNo(bd); });
    if (m_detenida)
        return m_resultado;

    const QString nuevoCodigo = LeeCampoVersion(bd, QStringLiteral("NUEVOCODIGO"));
    // A code such as "abD" splits into the prefix "ab" and the letter "D". With any other length
    // the position in the list of steps is unknown, so none is run.
    if (nuevoCodigo.size() != 3)
        return m_resultado;
    m_prefijo = nuevoCodigo.left(2);
    m_letra = nuevoCodigo.mid(2, 1);
    m_estado.clear();

    pasoLetra(QStringLiteral("D"), c == 3, {[&] { RenombraZonasArroz(bd); }});
    pasoLetra(QStringLiteral("E"), c == 3, {[&] {
                  AnadeValorLista(bd, QStringLiteral("Z_DATOS_OPC"), QStringLiteral("TRATFP4"), QStringLiteral("9"),
                                  QStringLiteral("Arroz salvaje"));
              }});
    // The step is recorded for every crop, while the extra D_OPC column is added for the crops
    // listed.
    pasoLetra(QStringLiteral("F"), true,
              {sql(QStringLiteral("ALTER TABLE TEMPmezclaMA ADD COLUMN MA06 TEXT(100); ")), [&] {
                   if (esUno(c, {0, 1, 2, 3, 7, 14, 16}))
                       AnadeColumnasDOpc(bd, 20, 20);
               }});
    // Old list rows are deleted before they are copied again, so the new ones do not pile up on
    // them. Since both belong to one step, a failure that reaches paso brings the deleted rows
    // back.
    pasoLetra(QStringLiteral("G"), c == 8,
              {sql(QStringLiteral("DELETE * FROM Z_DATOS_OPC WHERE TIPOOPC = 'RIEGO' AND CODDATO = 1 ")),
               [&] { CopiaValorOPC(bd, QStringLiteral("RIEGO"), 1); },
               sql(QStringLiteral("DELETE * FROM Z_DATOS_PAR WHERE CODDATO = 'P56' ")),
               [&] { CopiaListaValores(bd, QStringLiteral("Z_DATOS_PAR"), QStringLiteral("P56")); },
               [&] { RenombraZonasRemolacha(bd); }});

    // Version news. A database from before this step does every numbered
    // step of its blocks: the step clears ESTADO with its record.
    if (antesDe(QStringLiteral("J"))) {
        if (!m_detenida) {
            const QString codigo = m_prefijo + QStringLiteral("J");
            const bool hecho = paso(QStringLiteral("J"),
                                    {[&] {
                                         if (c == 8 || c == 10)
                                             RecalculaDosisRecoleccion(bd, c);
                                         // Asked for whatever the crop, so a database from before
                                         // this step ends with this result unless a later step
                                         // sets another.
                                         m_resultadoPaso = ActualizacionNovedades;
                                     }},
                                    [&] {
                                        escribe(QStringLiteral("NUEVOCODIGO"), codigo);
                                        escribe(QStringLiteral("ESTADO"), QString());
                                    });
            if (hecho)
                m_letra = QStringLiteral("J");
        }
    } else {
        // From "J" on, ESTADO holds a number of the steps below, and the run continues after it.
        m_estado = LeeCampoVersion(bd, QStringLiteral("ESTADO"));
    }
    if (m_detenida)
        return m_resultado;

    // Each numbered step names the letter that closes its block: with letter "M" the steps of K, L
    // and M are past, while those of N and O are still open.
    const QString K = QStringLiteral("K"), L = QStringLiteral("L"), M = QStringLiteral("M"), N = QStringLiteral("N"),
                  O = QStringLiteral("O");
    pasoNumero(QStringLiteral("70001"), K, c == 12, {[&] { FundeDato9Siembra(bd); }});
    pasoNumero(QStringLiteral("70002"), K, true,
               {[&] { CopiaVariedadesSiembra(bd, c); }, [&] { AnadeColumnasClima(bd); }});
    pasoNumero(QStringLiteral("70003"), K, true,
               {[&] { MarcaCultivoTablas(bd, c); }, [&] { AnadeColumnasCultivo(bd, c); }});
    pasoNumero(QStringLiteral("70004"), K, c == 12,
               {sql(QStringLiteral("DELETE * FROM Z_DATOS_PAR WHERE CODDATO = 'P26' ")),
                [&] { CopiaListaValores(bd, QStringLiteral("Z_DATOS_PAR"), QStringLiteral("P26")); }});
    pasoNumero(QStringLiteral("70005"), K, c == 0 || c == 11, {[&] {
                   if (c == 0)
                       RenombraVariedadesAlgodon(bd);
                   else
                       RecalculaDosisRecoleccion(bd, 11);
               }});
    // Has no changes of its own and just moves ESTADO on.
    pasoNumero(QStringLiteral("70006"), L, true, {});
    {
        std::vector<Cambio> cambios{sql(QStringLiteral("UPDATE D_OPC SET D_OPC.DATO2 = 'Foliar' WHERE "
                                                       "D_OPC.TIPOMUESTREO = 'FERTILI' AND D_OPC.DATO2 = 'FOLIAR' "))};
        if (c == 8) {
            cambios.push_back(sql(QStringLiteral("DELETE * FROM Z_DATOS_OPC WHERE TIPOOPC = 'SIEMBRA' AND CODDATO = 2 ")));
            cambios.push_back([&] { CopiaValorOPC(bd, QStringLiteral("SIEMBRA"), 2); });
        }
        pasoNumero(QStringLiteral("70007"), M, true, cambios);
    }
    // Has to stay after the steps of blocks K, L and M. Once the letter is "M", antesDe is false
    // for those blocks, and a step of theirs placed below this line would be skipped.
    pasoLetra(M, true,
              {sql(QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.CODPARCELA_old = ") + NumeroSQL(int(c))
                   + QStringLiteral(" "))});
    // The order of the changes matters: DATO44 has to exist before the last one fills it in every
    // parcel.
    pasoNumero(QStringLiteral("70008"), N, c == 12,
               {[&] { AnadeColumnasDParcelas(bd, 44, 44); },
                [&] { CopiaListaValores(bd, QStringLiteral("Z_DATOS_PAR"), QStringLiteral("P44")); },
                [&] {
                    AnadeValorLista(bd, QStringLiteral("Z_DATOS_OPC"), QStringLiteral("TRATFP1"), QStringLiteral("9"),
                                    QStringLiteral("Calamobius"));
                },
                sql(QStringLiteral("DELETE * FROM Z_DATOS_OPC WHERE TIPOOPC = 'TRATFP2' AND CODDATO = 9 ")),
                [&] { CopiaListaValores(bd, QStringLiteral("Z_DATOS_OPC"), QStringLiteral("TRATFP2")); },
                sql(QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.DATO44 = 'Trigo Duro' "))});
    // Writes the complete new code together with ESTADO and takes its third character as the
    // letter. The steps below belong to block O and depend on that letter being before "O". No
    // letter step may follow, because m_prefijo still holds the characters of the old code.
    pasoNumero(QStringLiteral("70009"), N, true, {[&] {
                   if (c == 8)
                       AnadeColumnasDParcelas(bd, 65, 65);
               }},
               QString::fromLatin1(NuevoCodigoActualBD));
    pasoNumero(QStringLiteral("70010"), O, esUno(c, {1, 2, 4, 7, 16, 18}),
               {sql(QStringLiteral("DELETE * FROM Z_DATOS_OPC WHERE TIPOOPC = 'CUBIERI' ")),
                [&] { CopiaListaValores(bd, QStringLiteral("Z_DATOS_OPC2"), QStringLiteral("CUBIERI")); }});
    {
        std::vector<Cambio> cambios;
        // The replacements for crop 1 go ahead of the dose calculation, which every crop gets
        // under the same number.
        if (c == 1) {
            cambios.push_back(sql(QStringLiteral("DELETE * FROM Z_DATOS_PAR WHERE CODDATO = 'P18' ")));
            cambios.push_back([&] { CopiaListaValores(bd, QStringLiteral("Z_DATOS_PAR"), QStringLiteral("P18")); });
            cambios.push_back(sql(QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.DATO18 = 'Melocotonero' WHERE "
                                                 "D_PARCELAS.DATO18 LIKE 'Meloc*' ")));
        }
        cambios.push_back([&] { CalculaDosisFertilizante(bd); });
        pasoNumero(QStringLiteral("70011"), O, true, cambios);
    }
    pasoNumero(QStringLiteral("70012"), O, c == 3,
               {sql(QStringLiteral("DELETE * FROM Z_DATOS_OPC WHERE TIPOOPC = 'SIEMBRA' AND CODDATO = 1 ")),
                [&] { CopiaValorOPC(bd, QStringLiteral("SIEMBRA"), 1); },
                sql(QStringLiteral("DELETE * FROM Z_VARIEDADES ")),
                [&] { CopiaTablaCompleta(BDAux, bd, QStringLiteral("Z_VARIEDADES"), QStringLiteral("Z_VARIEDADES")); }});
    {
        std::vector<Cambio> cambios;
        for (const char *v : {"Gauss", "BTS 435", "Dario", "Chiclana", "Meca", "Caleta", "Kelebek", "Atocha KWS"}) {
            const QString valor = QString::fromLatin1(v);
            // The value is captured by copy because the loop variable is gone when the change
            // runs; the database is captured by reference and outlives the run. Each variety is a
            // change of its own, so the control callback sees indices 0 to 7.
            cambios.push_back([&bd, valor] {
                AnadeValorLista(bd, QStringLiteral("Z_DATOS_OPC"), QStringLiteral("SIEMBRA"), QStringLiteral("2"), valor);
            });
        }
        pasoNumero(QStringLiteral("70013"), O, c == 8, cambios);
    }
    pasoNumero(QStringLiteral("70014"), O, true, {[&] { RecortaRecintosSIG3(bd); }});
    pasoNumero(QStringLiteral("70015"), O, c == 2, {[&] { MueveDatosMuestreoU(bd); }});
    // Touches no data and just asks for a result. As a numbered step it leaves its mark, so the
    // notice is asked for once per database.
    pasoNumero(QStringLiteral("70043"), O, c == 2, {[&] { m_resultadoPaso = ActualizacionAvisoMadurez; }});
    pasoNumero(QStringLiteral("70050"), O, esUno(c, {8, 15, 17, 19}),
               {sql(QStringLiteral("UPDATE D_OPC SET D_OPC.TIPOMUESTREO = 'ACLAREP' WHERE D_OPC.TipoMuestreo = "
                                   "'ACLAREO'"))});
    // Repeats the conditions under which pasoNumero runs 70060, so that the notice appears when
    // that step is really about to start. The step concerns every crop, hence no crop test here. A
    // change to the step's number or block has to be made here too.
    if (!m_detenida && antesDe(O) && m_estado.compare(QStringLiteral("70060"), Qt::CaseSensitive) < 0 && m_ventana
        && avisoActualizando())
        Tolera([] { avisoActualizando()(); });
    {
        std::vector<Cambio> cambios;
        if (ModoInicio == 0) {
            cambios.push_back([&] { CopiaSuperficieTratada(bd); });
            cambios.push_back([&] { MarcaCultivoTablas(bd, c); });
        }
        // The same two copies as in step 70012, this time without deleting the rows first.
        if (c == 3) {
            cambios.push_back([&] { CopiaValorOPC(bd, QStringLiteral("SIEMBRA"), 1); });
            cambios.push_back([&] {
                CopiaTablaCompleta(BDAux, bd, QStringLiteral("Z_VARIEDADES"), QStringLiteral("Z_VARIEDADES"));
            });
        }
        if (c == 9) {
            cambios.push_back([&] { CopiaValorOPC(bd, QStringLiteral("TRATFP1"), 9); });
            cambios.push_back([&] { CopiaValorOPC(bd, QStringLiteral("TRATFP2"), 9); });
        }
        // Rows it cannot date stay for the next start; a disk error that
        // undid the step's transaction stops the step at its record.
        cambios.push_back([&] { CalculaDiaJutClima(bd); });
        pasoNumero(QStringLiteral("70060"), O, true, cambios);
    }
    pasoNumero(QStringLiteral("70062"), O, true, {[&] { Tolera([&] { ActualizaTablasProductos(BDCmn, bd); }); }});
    return m_resultado;
}

} // namespace

void FijaAvisoActualizando(std::function<void()> aviso)
{
    avisoActualizando() = std::move(aviso);
}

void FijaControlActualizacion(std::function<void(const QString &, int)> control)
{
    controlActualizacion() = std::move(control);
}

short ActualizaEstructuraBD(BDatos &BD, short NoCultivo, bool Ventana)
{
    // The routines that stamp or compute by the open crop work for the
    // database's crop while it is upgraded.
    const short cultivoAntes = NoCultivoActual;
    NoCultivoActual = NoCultivo;
    short r = ActualizacionSinAviso;
    QString motivo;
    try {
        Actualizacion a(BD, NoCultivo, Ventana);
        r = a.Corre();
        motivo = a.Motivo();
    } catch (const std::exception &e) {
        AnotaFallo();
        motivo = DescripcionError(e);
    }
    // Reached after a normal run and after a caught failure alike, so the caller gets its own crop
    // back before any message is shown.
    NoCultivoActual = cultivoAntes;
    // The reason comes from a stopped step or from an exception outside the steps, such as a
    // failed read of NUEVOCODIGO. It outweighs the result of the run: if J is done and 70007
    // fails, the answer is ActualizacionDetenida and not the news of J.
    if (motivo.isEmpty())
        return r;
    AvisaActualizacionDetenida(BD, motivo);
    return ActualizacionDetenida;
}

// The message can promise that finished steps are kept because each of them was committed on its
// own.
void AvisaActualizacionDetenida(BDatos &BD, const QString &Motivo)
{
    Mensajes::MsgBox(QStringLiteral("No se ha podido terminar la actualización de la base de datos ")
                         + QDir::toNativeSeparators(BD.Ruta()) + QStringLiteral(" (") + Motivo
                         + QStringLiteral(").\rLos pasos ya hechos se conservan; la actualización seguirá la "
                                          "próxima vez que se abra."),
                     Mensajes::vbCritical);
}

// Separates trouble with the whole database, where going on makes no sense, from the failure of a
// single statement. The damage check looks at the state of the database, whatever the number of
// the error in hand.
bool DetieneActualizacion(BDatos &BD, const ErrorBD &e)
{
    return e.Number() == ErrorBD::SinEspacio || e.Number() == ErrorBD::ErrorDisco || BD.Danada();
}

// A disk failure is thrown on, so that paso undoes the step and stops the run. Other database
// errors are logged and the caller continues with its next statement, which is what lets a step
// meet a table or column that is already there. Exceptions other than ErrorBD pass through.
void EjecutaEstructura(BDatos &BD, const QString &Sql, std::source_location Donde)
{
    try {
        BD.Ejecutar(Sql);
    } catch (const ErrorBD &e) {
        if (DetieneActualizacion(BD, e))
            throw;
        AnotaFallo({ErrorBD::TablaExiste, ErrorBD::ColumnaExiste}, Donde);
    }
}

// Gives a default of 0 to the YESNO columns that have none, after putting their values in order. A
// repaired column no longer matches the search, so later starts find nothing to change. An
// exception on any table leaves before Confirma, and the work on all of them is then not
// confirmed.
void ReparaColumnasSiNo(BDatos &BD)
{
    // One commit for every table: each waits for the disk.
    Transaccion todas(BD);
    for (const QString &tabla : BD.Tablas()) {
        const QString t = QLatin1Char('[') + tabla + QLatin1Char(']');
        struct Columna {
            QString nombre;
            bool noNulo;
        };
        // The columns are gathered first and the recordset ends with its block, so the table is
        // not being read while it is altered.
        std::vector<Columna> columnas;
        {
            Recordset rs = BD.AbreStatic(QStringLiteral("PRAGMA table_info(%1)").arg(TextoSQL(tabla)));
            for (; !rs.Eof(); rs.MoveNext()) {
                // SQLite gives Null here for a column without default and the word NULL for one
                // declared DEFAULT NULL; both count as having none.
                const QString defecto = rs.Text(QStringLiteral("dflt_value")).trimmed();
                if (rs.Text(QStringLiteral("type")).startsWith(QLatin1String("YESNO"), Qt::CaseInsensitive)
                    && (defecto.isEmpty() || defecto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0))
                    columnas.push_back({rs.Text(QStringLiteral("name")), rs.Field(QStringLiteral("notnull")).toInt() != 0});
            }
        }
        if (columnas.empty())
            continue;
        EnTransaccion(BD, [&] {
            for (const Columna &c : columnas) {
                const QString col = QLatin1Char('[') + c.nombre + QLatin1Char(']');
                // What is written into a yes/no column is read as one: Null is False.
                BD.Ejecutar(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 IS NULL OR %2 <> -1").arg(t, col));
                // The column is declared anew, so NOT NULL is repeated for those that had it. The
                // update before it has already dealt with the Nulls.
                BD.Ejecutar(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 YESNO DEFAULT 0%3")
                                .arg(t, col, c.noNulo ? QStringLiteral(" NOT NULL") : QString()));
            }
        });
    }
    todas.Confirma();
}

// Opening a missing table raises an error, which is read as "no"; a table without rows gives the
// same answer.
bool ExisteTablaSIG3(BDatos &BD)
{
    try {
        // One row tells; the table can be large.
        return !BD.AbreStatic(QStringLiteral("SELECT TOP 1 * FROM zRELPARCELAS_SIG3")).Eof();
    } catch (const std::exception &) {
        return false;
    }
}

// The key takes in every column except the two areas and USO, so a second row for the same
// subdivision in the same campaign is refused. CopiaRecintosSIG2 relies on this and drops such
// rows.
void CreaTablaSIG3(BDatos &BD)
{
    EjecutaEstructura(BD, QStringLiteral("CREATE TABLE zRELPARCELAS_SIG3 ") + QStringLiteral("(CODIGOPT TEXT(25), ")
                            + QStringLiteral("AÑOC SHORT, ") + QStringLiteral("CODPROVINCIA TEXT(2), ")
                            + QStringLiteral("CODTERMINO TEXT(3), ") + QStringLiteral("POLIGONO TEXT(3), ")
                            + QStringLiteral("PARCELA TEXT(5), ") + QStringLiteral("RECINTO TEXT(5), ")
                            + QStringLiteral("SUBRECINTO TEXT(5), ") + QStringLiteral("SUPERFTotal SINGLE, ")
                            + QStringLiteral("SUPERFPI SINGLE, ") + QStringLiteral("USO TEXT(5), ")
                            + QStringLiteral("CONSTRAINT MiCampoRestringido PRIMARY KEY ")
                            + QStringLiteral("(CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO,PARCELA , RECINTO, "
                                             "SUBRECINTO)) "));
}

// Table and index are created in one transaction because later runs test just for the table: one
// left without its unique index would not get it afterwards.
void CreaTablasMedias(BDatos &BD)
{
    if (!BD.ExisteTabla(QStringLiteral("B_MEDIAS2")))
        EnTransaccion(BD, [&] {
            BD.Ejecutar(QStringLiteral("CREATE TABLE B_MEDIAS2 (CODMEDIA TEXT(9) NOT NULL, DESCMEDIA TEXT(20), "
                                       "CODPROVINCIA TEXT(2), ANIO SHORT, MINPARCELAS LONG)"));
            BD.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX Clave ON B_MEDIAS2 (CODMEDIA)"));
        });
    if (!BD.ExisteTabla(QStringLiteral("X_MEDIAS2")))
        EnTransaccion(BD, [&] {
            BD.Ejecutar(QStringLiteral("CREATE TABLE X_MEDIAS2 (CODMEDIA TEXT(9) NOT NULL, CODIGOPT TEXT(25) NOT NULL, "
                                       "ANIO SHORT NOT NULL)"));
            BD.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX Clave ON X_MEDIAS2 (CODMEDIA, CODIGOPT, ANIO)"));
        });
}

// Copies row by row so that one bad record does not cost the rest: a field that fails is logged
// and left out, and a row that fails is dropped. A source that cannot be opened ends the copy
// without an exception.
void CopiaRecintosSIG2(BDatos &BD)
{
    Recordset origen;
    Recordset destino;
    try {
        origen = BD.AbreStatic(QStringLiteral("SELECT * FROM zRELPARCELAS_SIG2 "));
        // An empty source has no first record. The error this raises is named in the handler, and
        // the function returns with nothing copied.
        origen.MoveFirst();
        destino = BD.AbreDynamic(QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3 "));
    } catch (const std::exception &) {
        AnotaFallo({ErrorBD::SinRegistroActual});
        return;
    }
    const int campos = origen.FieldCount();
    for (; !origen.Eof(); origen.MoveNext()) {
        try {
            destino.AddNew();
            // Fields are copied by position, so both tables need the same column order, and the
            // last source field is left out: with 10 fields, 0 to 8 are copied. Null values are
            // not set in the new row.
            for (int i = 0; i < campos - 1; ++i) {
                try {
                    const QVariant v = origen.Field(i);
                    if (!v.isNull())
                        destino.SetField(i, v);
                } catch (const std::exception &) {
                    AnotaFallo();
                }
            }
            try {
                const QVariant r = origen.Field(QStringLiteral("RECINTO"));
                const QString recinto = r.toString();
                // Replaces the value the loop has just copied: "00012" becomes "12", while "7"
                // stays as it is.
                if (!r.isNull() && recinto.size() > 2)
                    destino.SetField(QStringLiteral("RECINTO"), recinto.right(2));
            } catch (const std::exception &) {
                AnotaFallo();
            }
            destino.Update();
        } catch (const std::exception &) {
            // Discards the half-filled new row, for example one whose key already exists, so that
            // the next AddNew starts afresh.
            Tolera([&] { destino.CancelUpdate(); });
        }
    }
}

// Both ends are included: 52 and 53 add DATO52 and DATO53, while 44 and 44 add a single column. A
// column that exists already does not stop the loop, since EjecutaEstructura logs that error and
// returns.
void AnadeColumnasDParcelas(BDatos &BD, short Primera, short Ultima)
{
    for (int n = Primera; n <= Ultima; ++n)
        EjecutaEstructura(BD, QStringLiteral("ALTER TABLE D_PARCELAS ADD COLUMN DATO") + NumeroSQL(n)
                                + QStringLiteral(" TEXT(50); "));
}

void AnadeColumnasDOpc(BDatos &BD, short Primera, short Ultima)
{
    for (int n = Primera; n <= Ultima; ++n)
        EjecutaEstructura(BD, QStringLiteral("ALTER TABLE D_OPC ADD COLUMN DATO") + NumeroSQL(n)
                                + QStringLiteral(" TEXT(75); "));
}

// The ranges differ by crop: 5 gets DATO44 and DATO45, and 9 gets DATO56 and DATO57. A crop not
// listed gets no column, and step 70003 is still recorded for it.
void AnadeColumnasCultivo(BDatos &BD, short NoCultivo)
{
    switch (NoCultivo) {
    case 1: AnadeColumnasDParcelas(BD, 52, 53); break;
    case 5: AnadeColumnasDParcelas(BD, 44, 45); break;
    case 9: AnadeColumnasDParcelas(BD, 56, 57); break;
    case 13: AnadeColumnasDParcelas(BD, 53, 54); break;
    case 15: AnadeColumnasDParcelas(BD, 47, 48); break;
    case 16: AnadeColumnasDParcelas(BD, 55, 56); break;
    default: break;
    }
}

// Writes the crop number into every row of five tables; none of the updates has a condition. The
// GRUPOCT column comes first because the next statement fills it. Steps 70003 and 70060 both call
// this: the second time the column is already there, its error is passed over and the updates
// simply write the number again.
void MarcaCultivoTablas(BDatos &BD, short NoCultivo)
{
    const QString n = NumeroSQL(int(NoCultivo)) + QStringLiteral(" ");
    EjecutaEstructura(BD, QStringLiteral("ALTER TABLE zRELPARCELAS_SIG3 ADD COLUMN GRUPOCT SHORT "));
    EjecutaEstructura(BD, QStringLiteral("UPDATE zRELPARCELAS_SIG3 SET zRELPARCELAS_SIG3.GRUPOCT = ") + n);
    EjecutaEstructura(BD, QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.CODPARCELA_old = ") + n);
    EjecutaEstructura(BD, QStringLiteral("UPDATE D_OPC SET D_OPC.CODPARCELA_old = ") + n);
    EjecutaEstructura(BD, QStringLiteral("UPDATE D_MUESTREOS SET D_MUESTREOS.CODPARCELA_old = ") + n);
    EjecutaEstructura(BD, QStringLiteral("UPDATE D_ANALISIS SET D_ANALISIS.CODPARCELA_old = ") + n);
}

// Adds the two fields that RellenaDiasClima writes. Step 70002 calls this, well before 70060
// computes the day codes, and that order has to be kept.
void AnadeColumnasClima(BDatos &BD)
{
    EjecutaEstructura(BD, QStringLiteral("ALTER TABLE Datos ADD COLUMN Fecha DATETIME "));
    EjecutaEstructura(BD, QStringLiteral("ALTER TABLE Datos ADD COLUMN DiaJut LONG "));
}
