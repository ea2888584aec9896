/*
 * Reads the description tables of a copied PVCmn.MDB and checks numbering, limits and references
 * between tables. The fixture opens the copy before each test and closes it afterwards; the tests
 * query it through two helpers, one giving rows as text and one giving a single number, and a
 * third helper checks numbering. Many tests loop over crops 0 to 22. The data of an operation type
 * are found through CODCULT in B_OPCcmn, which names the crop number under which X_OPCcmn keeps
 * them, so looking them up by the crop's own number can miss them.
 */
#include "entornoprueba.h"

#include "dialogs/resumenrecolec.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <QDir>
#include <QMap>
#include <QSet>

#include <vector>

// Structural rules of the description tables and lists of PVCmn.MDB that the
// sheets, the treatment card and the field dictionary rely on.

namespace {

class PVCmnContenido : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        const QString ruta = QDir(CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB")})).filePath(QStringLiteral("PVCmn.MDB"));
        // A failed ASSERT here makes the test framework skip the test body, but TearDown still
        // runs and calls Cerrar.
        ASSERT_EQ(m_bd.Abrir(ruta, QStringLiteral(PARVEL_CLAVE_AUX)), 1);
    }
    void TearDown() override
    {
        m_bd.Cerrar();
        EntornoPrueba::TearDown();
    }

    // Rows of a query as maps of column texts.
    std::vector<QMap<QString, QString>> Filas(const QString &sql, const QStringList &columnas)
    {
        // All values are kept as text, so callers convert them, and toInt() gives 0 for empty or
        // non-numeric text. A column left out of columnas is not reported: value() on the row just
        // returns an empty string, so the list must name each column the caller reads.
        std::vector<QMap<QString, QString>> r;
        Recordset rs = m_bd.AbreStatic(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            QMap<QString, QString> f;
            for (const QString &c : columnas)
                f.insert(c, rs.Text(c));
            r.push_back(f);
        }
        return r;
    }
    // Returns the first field of the first row, so it serves COUNT(*) as well as reading a single
    // value such as CODCULT. A query without rows gives 0, which a caller cannot tell from a
    // stored 0.
    int Cuenta(const QString &sql)
    {
        Recordset rs = m_bd.AbreStatic(sql);
        return rs.Eof() ? 0 : rs.Field(0).toInt();
    }
    // Checks that the numbers are 1..n without gaps or repeats.
    static void SinHuecos(QList<int> numeros, const QString &que)
    {
        // Sorts its own copy, so the caller's order is kept. Numbers 3, 1, 2 pass; 1, 3 fails at
        // the second place, where 2 is expected, and so does 1, 1, 2. An empty list passes, so
        // callers must check for rows themselves. A failure leaves only this helper, and the
        // calling test goes on.
        std::sort(numeros.begin(), numeros.end());
        for (int i = 0; i < numeros.size(); ++i)
            ASSERT_EQ(numeros.at(i), i + 1) << que.toStdString();
    }

    BDatos m_bd;
};

// Crop numbers run from 0 to 22. The list of short names in DatosDeParcelaDeCadaCultivo is indexed
// by crop number and must grow together with this constant.
const int NumCultivos = 23;

} // namespace

TEST_F(PVCmnContenido, DatosDeParcelaDeCadaCultivo)
{
    for (int c = 0; c < NumCultivos; ++c) {
        const auto filas = Filas(QStringLiteral("SELECT * FROM X_PARCELAS WHERE NoCULTIVO = %1 ORDER BY PAGINA, NORDEN").arg(c),
                                 {"CODDATO", "PAGINA", "NORDEN", "TIPOENTRADA", "IDDATO", "CULTIVO"});
        ASSERT_FALSE(filas.empty()) << c;
        QList<int> datos;
        QMap<int, QList<int>> lineas;
        QMap<int, int> roles;
        int cuaderno = 0;
        for (const auto &f : filas) {
            // The last two characters hold the datum number, so "P07" gives 7.
            const int n = f.value("CODDATO").right(2).toInt();
            datos << n;
            EXPECT_TRUE(f.value("CODDATO").startsWith(u'P')) << c;
            const int pagina = f.value("PAGINA").toInt();
            EXPECT_GE(pagina, 1);
            EXPECT_LE(pagina, 4);
            lineas[pagina] << f.value("NORDEN").toInt();
            // Indexed by IDDATO, so a role is found whichever datum carries it in this crop. Rows
            // with an empty IDDATO have no role and are left out.
            if (!f.value("IDDATO").isEmpty())
                roles[f.value("IDDATO").toInt()] = n;
            if (f.value("TIPOENTRADA").toInt() == 9)
                ++cuaderno;
        }
        // Datum numbers run through the whole crop, while the line numbers checked below start
        // again at 1 on each page.
        SinHuecos(datos, QStringLiteral("datos del cultivo %1").arg(c));
        EXPECT_LE(datos.size(), 65) << c;
        for (auto it = lineas.cbegin(); it != lineas.cend(); ++it) {
            EXPECT_LE(it.value().size(), 22) << "cultivo " << c << " página " << it.key();
            SinHuecos(it.value(), QStringLiteral("líneas del cultivo %1 página %2").arg(c).arg(it.key()));
        }
        // Datum 1, the identification, opens page 1; page 4 only shows behind page 3.
        EXPECT_EQ(filas.front().value("CODDATO"), QStringLiteral("P01")) << c;
        // lineas has a key only for pages with at least one row, so this compares the presence of
        // the two pages. It works both ways: page 3 without page 4 fails as well.
        EXPECT_EQ(lineas.contains(4), lineas.contains(3)) << c;
        EXPECT_EQ(cuaderno, 1) << c;
        for (int rol : {10, 14, 20, 22, 24, 25, 60})
            EXPECT_TRUE(roles.contains(rol)) << "cultivo " << c << " IDDATO " << rol;
        // The position in this list is the crop number: crop 0 must read "Algod" and crop 22
        // "Caqui".
        EXPECT_EQ(filas.front().value("CULTIVO"),
                  QStringList({"Algod", "Meloc", "Olivo", "Arroz", "Citri", "Patat", "Fresa", "Vid", "Remol", "FlorC", "Horti",
                               "Tomat", "Trigo", "Espar", "Dehes", "Ajo", "Almen", "Lechu", "Otros", "Oleag", "LeguG", "FrRoj", "Caqui"})
                      .at(c));
    }
}

TEST_F(PVCmnContenido, DatosFijosDeCultivos)
{
    const struct {
        int cultivo;
        int dato;
        int tipo; // -1: any entry type
    } fijos[] = {
        {3, 16, 0}, {3, 23, -1}, {8, 32, 16}, {8, 56, 0}, {8, 57, -1}, {8, 58, -1}, {8, 59, -1}, {8, 60, -1},
        {15, 32, 0}, {17, 32, 0}, {18, 34, 0}, {18, 18, 9},
    };
    for (const auto &f : fijos) {
        const auto filas = Filas(QStringLiteral("SELECT * FROM X_PARCELAS WHERE NoCULTIVO = %1 AND CODDATO = 'P%2'")
                                     .arg(f.cultivo).arg(f.dato, 2, 10, QLatin1Char('0')),
                                 {"TIPOENTRADA"});
        // The row must exist exactly once even where tipo is -1; that value only skips the
        // comparison of the entry type below. This check also has to come before front(), which
        // needs a row.
        ASSERT_EQ(filas.size(), 1u) << f.cultivo << " " << f.dato;
        if (f.tipo >= 0) {
            EXPECT_EQ(filas.front().value("TIPOENTRADA").toInt(), f.tipo) << f.cultivo << " " << f.dato;
        }
    }
    // The dehesa's species is datum 29, its decline datum 57 and its grower
    // group the parcel datum of agenda field 5.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = 14 AND CODDATO = 'P29' AND IDDATO = 52"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = 14 AND CODDATO = 'P57'"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = 14 AND CAMPOAGENDA = 5"), 1);
    // Data 46 to 54 of crop 18 are those of perennial parcels, on page 3 with the main variety.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = 18 AND PAGINA = 3 AND CODDATO >= 'P46' AND CODDATO <= 'P54'"), 9);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = 18 AND PAGINA = 3 AND IDDATO = 54"), 1);
}

TEST_F(PVCmnContenido, TiposDeOperacionYSusDatos)
{
    // Sowing surface and variety columns of the crops that sow.
    const QMap<int, QPair<int, int>> siembra = {{0, {7, 1}},   {3, {5, 1}},   {5, {14, 1}},  {6, {7, 2}},   {8, {13, 2}},
                                                {9, {7, 2}},   {10, {10, 3}}, {11, {7, 2}},  {12, {12, 2}}, {15, {1, 3}},
                                                {17, {1, 3}},  {18, {2, 3}},  {19, {11, 2}}, {20, {11, 2}}};
    for (int c = 0; c < NumCultivos; ++c) {
        // The order by NORDEN matters: both the rule that treatments come last and the choice of
        // the last three other types depend on the rows arriving in that order.
        const auto tipos = Filas(QStringLiteral("SELECT * FROM B_OPCcmn WHERE NoCULTIVO = %1 ORDER BY NORDEN ASC").arg(c),
                                 {"TIPOMUESTREO", "NORDEN", "CODCULT", "DESCOPC2"});
        ASSERT_GE(tipos.size(), 4u) << c;
        QList<int> ordenes;
        QStringList noTrat;
        bool tratVisto = false;
        for (const auto &t : tipos) {
            ordenes << t.value("NORDEN").toInt();
            const QString cod = t.value("TIPOMUESTREO");
            // Once a type beginning with TRAT has been seen, a later type without that prefix
            // fails the check below. The treatment types themselves still count for the numbering
            // in ordenes, but their data are not looked up here.
            if (cod.startsWith(QLatin1String("TRAT"))) {
                tratVisto = true;
                continue;
            }
            EXPECT_FALSE(tratVisto) << "cultivo " << c << ": " << cod.toStdString() << " después de los tratamientos";
            noTrat << cod;
            if (cod == QLatin1String("TRATFA0"))
                continue;
            // Looks under CODCULT and not under c, because a crop can take its layout from another
            // crop number, such as the 99 queried at the end of this test.
            const auto datos = Filas(QStringLiteral("SELECT * FROM X_OPCcmn WHERE NoCULTIVO = %1 AND TIPOMUESTREO = '%2'")
                                         .arg(t.value("CODCULT"), cod),
                                     {"CODDATO", "NORDEN"});
            ASSERT_FALSE(datos.empty()) << c << " " << cod.toStdString();
            QList<int> cods, ords;
            for (const auto &d : datos) {
                cods << d.value("CODDATO").toInt();
                ords << d.value("NORDEN").toInt();
            }
            // Each layout holds at most 20 data. Both the datum codes and their display order must
            // be 1 to n, though the two need not agree row by row.
            EXPECT_LE(cods.size(), 20);
            SinHuecos(cods, QStringLiteral("datos de %1 del cultivo %2").arg(cod).arg(c));
            SinHuecos(ords, QStringLiteral("orden de %1 del cultivo %2").arg(cod).arg(c));
        }
        SinHuecos(ordenes, QStringLiteral("tipos del cultivo %1").arg(c));
        // Stops the test before mid() below is given a negative start.
        ASSERT_GE(noTrat.size(), 3);
        // With seven types outside the treatments, mid(4) takes the fifth, sixth and seventh. Each
        // of these must be INCID01 or begin with X.
        for (const QString &ultimo : noTrat.mid(noTrat.size() - 3))
            EXPECT_TRUE(ultimo == QLatin1String("INCID01") || ultimo.startsWith(u'X')) << c << " " << ultimo.toStdString();
        // The set drops repeats, so equal sizes mean that no type appears twice in the crop.
        EXPECT_EQ(noTrat.size(), QSet<QString>(noTrat.begin(), noTrat.end()).size());
        if (siembra.contains(c)) {
            // Cuenta is used here to read CODCULT, the number under which the sowing layout is
            // kept. Both data of the pair are then looked up there; for crop 5 they are 14 and 1.
            const QString cc = QString::number(Cuenta(QStringLiteral("SELECT CODCULT FROM B_OPCcmn WHERE NoCULTIVO = %1 AND TIPOMUESTREO = 'SIEMBRA'").arg(c)));
            for (int dato : {siembra[c].first, siembra[c].second})
                EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_OPCcmn WHERE NoCULTIVO = %1 AND TIPOMUESTREO = 'SIEMBRA' AND CODDATO = %2").arg(cc).arg(dato)), 1)
                    << "siembra del cultivo " << c << " dato " << dato;
        }
    }
    // The surfaces copied into new tillage and fertiliser records.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_OPCcmn WHERE NoCULTIVO = 99 AND TIPOMUESTREO = 'LABOREO' AND CODDATO = 3"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_OPCcmn WHERE NoCULTIVO = 99 AND TIPOMUESTREO = 'FERTILI'"), 20);
}

TEST_F(PVCmnContenido, FichaDeAplicacion)
{
    // The star is the wildcard of Access for any run of characters. Sorting as text gives the
    // numeric order because the codes are padded: A02 comes before A10, and A20 is last.
    const auto a = Filas(QStringLiteral("SELECT * FROM X_APLIC WHERE CODDATO LIKE 'A*' ORDER BY CODDATO"), {"CODDATO", "FILADATO"});
    ASSERT_EQ(a.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.at(i).value("CODDATO"), QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    // The same 15 is required below of each of the types TRATFP1 to TRATFP4.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_APLIC WHERE CODDATO LIKE 'P*'"), 15);
    // Each crop needs 20 rows for TRATFA0 and 15 for each of the four TRATFP types, 80 rows over
    // the five types.
    for (int c = 0; c < NumCultivos; ++c) {
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_APLIC_LA WHERE NoCULTIVO = %1 AND TIPOMUESTREO = 'TRATFA0'").arg(c)), 20) << c;
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_APLIC_LA WHERE NoCULTIVO = %1 AND TIPOMUESTREO = 'TRATFP%2'").arg(c).arg(p)), 15);
    }
}

TEST_F(PVCmnContenido, FichaDeAnalisis)
{
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_ANALISIS WHERE TIPOMUESTREO = 'ZMODELO' AND CODDATO LIKE 'B*'"), 8);
    // GROUP BY returns each pair of crop and type once. ZMODELO is left out here because its rows
    // are checked on their own above.
    const auto tipos = Filas(QStringLiteral("SELECT NoCULTIVO, TIPOMUESTREO FROM X_ANALISIS WHERE TIPOMUESTREO <> 'ZMODELO' GROUP BY NoCULTIVO, TIPOMUESTREO"),
                             {"NoCULTIVO", "TIPOMUESTREO"});
    ASSERT_FALSE(tipos.empty());
    for (const auto &t : tipos) {
        // The common tail of the four queries below. It begins and ends with a space so that it
        // can be joined to the text on either side.
        const QString w = QStringLiteral(" FROM X_ANALISIS WHERE NoCULTIVO = %1 AND TIPOMUESTREO = '%2' ").arg(t.value("NoCULTIVO"), t.value("TIPOMUESTREO"));
        EXPECT_LE(Cuenta("SELECT COUNT(*)" + w + "AND CODDATO LIKE 'V*'"), 25);
        EXPECT_LE(Cuenta("SELECT COUNT(*)" + w + "AND CODDATO LIKE 'C*'"), 4);
        // Only rows with FILAETI above 0 count towards this limit and the next one. Data beginning
        // with B are counted apart, with the limit of 8 that matches the eight B rows of ZMODELO.
        EXPECT_LE(Cuenta("SELECT COUNT(*)" + w + "AND CODDATO NOT LIKE 'B*' AND FILAETI > 0"), 30);
        EXPECT_LE(Cuenta("SELECT COUNT(*)" + w + "AND CODDATO LIKE 'B*' AND FILAETI > 0"), 8);
    }
    for (int c = 0; c < NumCultivos; ++c)
        EXPECT_GT(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_ANALISIS WHERE NoCULTIVO = %1 AND TIPOMUESTREO = 'NEMATOD'").arg(c)), 0) << c;
}

TEST_F(PVCmnContenido, ListasFijasDeLosTiposDeEntrada)
{
    // Every fixed list (entry types 31 to 99) that a description row names has values.
    const QStringList consultas = {
        "SELECT TIPOENTRADA AS T FROM X_PARCELAS", "SELECT TIPOENTRADA AS T FROM X_OPCcmn", "SELECT TIPOENTRADA AS T FROM X_APLIC",
        "SELECT TIPOENTRADA AS T FROM X_ANALISIS", "SELECT TIPOENTRADA2 AS T FROM X_ANALISIS"};
    // A set, so a list named by many rows is checked only once. The alias T in each query lets one
    // loop read both TIPOENTRADA and TIPOENTRADA2.
    QSet<int> usadas;
    for (const QString &sql : consultas) {
        for (const auto &f : Filas(sql, {"T"})) {
            // Empty text converts to 0 and so falls outside the range, which leaves rows without
            // an entry type out.
            if (f.value("T").toInt() >= 31 && f.value("T").toInt() <= 99)
                usadas.insert(f.value("T").toInt());
        }
    }
    ASSERT_FALSE(usadas.isEmpty());
    for (int l : usadas) {
        // The entry type is itself the list's CODIGO: a row with type 45 needs rows with CODIGO =
        // 45, numbered from 1 without gaps.
        const auto filas = Filas(QStringLiteral("SELECT NORDEN FROM Z_LISTAS_C WHERE CODIGO = %1").arg(l), {"NORDEN"});
        ASSERT_FALSE(filas.empty()) << "lista " << l;
        QList<int> ords;
        for (const auto &f : filas)
            ords << f.value("NORDEN").toInt();
        SinHuecos(ords, QStringLiteral("lista %1").arg(l));
    }
}

TEST_F(PVCmnContenido, LugaresAgendaYProductos)
{
    const QMap<QString, int> municipios = {{"13", 102}, {"14", 77}, {"23", 97}, {"26", 174}, {"41", 106}, {"47", 225}};
    for (auto it = municipios.cbegin(); it != municipios.cend(); ++it)
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM B_TERMINOS WHERE CODPROVINCIA = '%1'").arg(it.key())), it.value()) << it.key().toStdString();
    // A municipality whose province is unknown would drop out of the join and lower the count,
    // while a province code present twice would raise it. Equal counts therefore stand for one
    // match each.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM B_TERMINOS INNER JOIN B_PROVINCIAS ON B_TERMINOS.CODPROVINCIA = B_PROVINCIAS.CODPROVINCIA"),
              Cuenta("SELECT COUNT(*) FROM B_TERMINOS"));
    // The left join keeps municipalities without a match and leaves the description Null. Those
    // that have no CODCOMARCAPAC are excluded first, since they refer to no region.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM B_TERMINOS LEFT JOIN B_COMARCAS ON B_TERMINOS.CODPROVINCIA = B_COMARCAS.CODPROVINCIA "
                     "AND B_TERMINOS.CODCOMARCAPAC = B_COMARCAS.CODCOMARCAPAC WHERE B_TERMINOS.CODCOMARCAPAC Is Not Null AND B_COMARCAS.DESCCOMARCA Is Null"),
              0);
    // Every municipality needs at least one locality, and a joined locality whose description is
    // Null fails too.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM B_TERMINOS LEFT JOIN B_LOCALIDADES ON B_TERMINOS.CODPROVINCIA = B_LOCALIDADES.CODPROVINCIA "
                     "AND B_TERMINOS.CODTERMINO = B_LOCALIDADES.CODTERMINO WHERE B_LOCALIDADES.DESCLOCALIDAD Is Null"),
              0);

    QList<int> tiposAgenda;
    for (const auto &f : Filas(QStringLiteral("SELECT NORDEN FROM X_AGENDAcmn"), {"NORDEN"}))
        tiposAgenda << f.value("NORDEN").toInt();
    // Together with the check for gaps, this fixes the numbers as exactly 1 to 25.
    EXPECT_EQ(tiposAgenda.size(), 25);
    SinHuecos(tiposAgenda, QStringLiteral("tipos de agenda"));

    // The register is sample data: holder and registration numbers say so, and every formulation is described.
    EXPECT_GT(Cuenta("SELECT COUNT(*) FROM P1PRODUCTOS"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM P1PRODUCTOS WHERE TITULAR <> 'DATOS DE EJEMPLO' OR NoRegistro NOT LIKE 'EJ-*'"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM P1PRODUCTOS LEFT JOIN P1FORMCULT ON P1PRODUCTOS.Formulado = P1FORMCULT.Formulado WHERE P1FORMCULT.Formulado Is Null"), 0);
    // In the Access pattern # stands for one digit, so this counts codes from P00 to P09, of which
    // nine must exist.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PRODUCTOSTIPOS WHERE CODDATO LIKE 'P0#'"), 9);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PRODUCTOSTIPOS WHERE ANUAL LIKE '*DESINF*'"), 1);
    // Works like the count of municipalities above: a product whose substance is not listed lowers
    // the joined count, and a substance listed twice raises it.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM [0SUST_ACTIVAS] INNER JOIN P1PRODUCTOS ON [0SUST_ACTIVAS].MATERIA_ACTIVA = P1PRODUCTOS.MATERIA_ACTIVA"),
              Cuenta("SELECT COUNT(*) FROM P1PRODUCTOS"));
}

// The agenda window reads every type's person kind, compulsory word, names
// and slot captions, and the professional users' card levels (list 102).
TEST_F(PVCmnContenido, TiposDeAgendaYSusListas)
{
    // The order by NORDEN is needed because two types are picked by position further down.
    const auto tipos = Filas(QStringLiteral("SELECT * FROM X_AGENDAcmn ORDER BY NORDEN"),
                             {"NORDEN", "NOICO", "TIPO", "CIFNIFOBLIG", "DESCTIPO", "DESCTIPOc", "DESCDATO16"});
    ASSERT_FALSE(tipos.empty());
    for (const auto &t : tipos) {
        const std::string n = t.value("NORDEN").toStdString();
        EXPECT_TRUE(t.value("TIPO") == "F" || t.value("TIPO") == "J") << n;
        EXPECT_TRUE(t.value("CIFNIFOBLIG") == "SI" || t.value("CIFNIFOBLIG") == "NO") << n;
        EXPECT_FALSE(t.value("DESCTIPO").isEmpty()) << n;
        EXPECT_FALSE(t.value("DESCTIPOc").isEmpty()) << n;
        EXPECT_GT(t.value("NOICO").toInt(), 0) << n;
    }
    // The professional user's tax number is compulsory; the operator keeps its code in slot 16.
    ASSERT_GE(tipos.size(), size_t(22));
    // Positions are one less than NORDEN: index 8 is type 9 and index 21 is type 22. This holds
    // while the numbers run from 1 without gaps, which LugaresAgendaYProductos checks.
    EXPECT_EQ(tipos.at(8).value("CIFNIFOBLIG"), QStringLiteral("SI"));
    EXPECT_FALSE(tipos.at(21).value("DESCDATO16").isEmpty());
    EXPECT_GT(Cuenta("SELECT COUNT(*) FROM Z_LISTAS_C WHERE CODIGO = 102"), 0);
    for (const char *t : {"B_PROVINCIAS", "B_TERMINOS", "B_LOCALIDADES"})
        EXPECT_GT(Cuenta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
}

TEST_F(PVCmnContenido, TextosDeLosCodigos)
{
    // Codes that do not form a run are written out here; the loops below add the numbered runs. A
    // text code newly used elsewhere is covered only if it is added to one of the two.
    QStringList codigos = {"ANOMALIACE1", "ARROZNL01", "CABACTE01", "CABOPEN01", "CABSAVE01", "CLIMAHOMSG01", "CLIMAHOMSG02", "CLIMAHOMSG03",
                           "CLINO01", "CODERR01", "CODINTRO01", "CODINTRO02", "CODINTRO05", "DELPROVERR1", "DELTERMERR1", "ESCALAERR01",
                           "ESCALAERR02", "FALTAsp", "FECHAERR01", "FICHATIT01", "FICHATIT02", "FRMACTCLIMA", "GRAFLBL4", "GRAFMSG01",
                           "GRAFMSG03", "GRAFMSG04", "HLPCOPYOPC01", "HLPCOPYOPC02", "HorticFALTAsp", "IMPORTMSG01", "ImpZELTw01a",
                           "ImpZELTw01b", "ImpZELTw02", "ImpZELTw03", "ImpZELTw03a", "ImpZELTw04", "ImpZELTw04a", "ImpZELTw11", "ImpZELTw21",
                           "ImpZELTw31", "ImpZELTw41", "ImpZELTw42", "ImpZELTwHLP00", "MAINMSG01", "MAINMSG09", "NOCUADERNO", "NOCUADERNO2",
                           "PARCNOERR02", "PARCSEL01", "PARMED01", "PARMED02", "PREFS03a", "PREFS03a2", "PREFS03b", "RecolFrRojos",
                           "ReponerListas", "SIoNO1", "lblHlpFechImp", "lblHlpImp", "lblHlpPrev"};
    for (int i = 1; i <= 5; ++i)
        codigos << QStringLiteral("CLIMAHOERR0%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        codigos << QStringLiteral("CONVERS%1").arg(i);
    for (int i = 0; i <= 5; ++i)
        codigos << QStringLiteral("ImpZELT0%1").arg(i);
    // Adds MAINMSG03 to MAINMSG07; 01 and 09 are already in the list above.
    for (int i = 3; i <= 7; ++i)
        codigos << QStringLiteral("MAINMSG0%1").arg(i);
    for (int i = 4; i <= 7; ++i)
        codigos << QStringLiteral("PARNEW0%1").arg(i);
    // The number is padded to two digits because this run passes 9, giving ImpZELTwHLP01 to
    // ImpZELTwHLP12. The 00 is in the list above.
    for (int i = 1; i <= 12; ++i)
        codigos << QStringLiteral("ImpZELTwHLP%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &c : codigos) {
        const auto f = Filas(QStringLiteral("SELECT DESCLIT FROM LITERALES WHERE CODLIT = '%1' ").arg(c), {"DESCLIT"});
        // Neither a missing code nor a repeated one is accepted. The text is trimmed afterwards,
        // so one made of blanks alone counts as empty.
        ASSERT_EQ(f.size(), 1u) << c.toStdString();
        EXPECT_FALSE(f.front().value("DESCLIT").trimmed().isEmpty()) << c.toStdString();
    }
    // Captions of the zone check boxes, 1 to 5.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LITERALES2 WHERE CODIGO = 'ZONAdesc' AND NoOrden >= 1 AND NoOrden <= 5"), 5);
}

// The harvest layouts of the crops with a harvest summary hold every column
// the summary reads; the olive's marks its maturity-index datum in blue.
TEST_F(PVCmnContenido, RecoleccionDeLosCultivosConResumen)
{
    // Gives the crop number under which the harvest layout of a crop is kept, to be used as
    // NoCULTIVO in X_OPCcmn.
    auto capa = [this](int cultivo) {
        return Cuenta(QStringLiteral("SELECT CODCULT FROM B_OPCcmn WHERE NoCULTIVO = %1 AND TIPOMUESTREO = 'RECOLEC'")
                          .arg(cultivo));
    };
    for (int c : {8, 10, 11, 18, 21}) {
        const MapaRecolec mapa = MapaRecolecCultivo(short(c));
        const int cc = capa(c);
        // 99 lies outside the crop numbers 0 to 22. The crops of this loop must not take their
        // harvest layout from it.
        ASSERT_NE(cc, 99) << "cultivo " << c;
        // Only entries 1 to 10 of the map are looked at. An empty Columna means that the crop has
        // no column for that entry, so there is nothing to check.
        for (int k = 1; k <= 10; ++k) {
            if (mapa[size_t(k)].Columna.isEmpty())
                continue;
            // The datum number follows the first four characters of the column name, so a name
            // ending in 07 after them gives 7.
            const int dato = mapa[size_t(k)].Columna.mid(4).toInt();
            const auto filas = Filas(QStringLiteral("SELECT TIPOENTRADA FROM X_OPCcmn WHERE NoCULTIVO = %1 AND "
                                                    "TIPOMUESTREO = 'RECOLEC' AND CODDATO = %2")
                                         .arg(cc)
                                         .arg(dato),
                                     {"TIPOENTRADA"});
            ASSERT_EQ(filas.size(), 1u) << "cultivo " << c << " dato " << dato;
            // A number: typed as a decimal, or computed from the others.
            const int tipo = filas.front().value("TIPOENTRADA").toInt();
            EXPECT_TRUE(tipo == 3 || tipo == 8) << "cultivo " << c << " dato " << dato;
        }
    }
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_OPCcmn WHERE NoCULTIVO = %1 AND TIPOMUESTREO = 'RECOLEC' "
                                    "AND FICHACOLOR = 9")
                         .arg(capa(2))),
              1);
}

// What the entry dialogs of the sheets read: the purchases a fertiliser
// refers to, the other crops by group and subgroup, the dehesa percentages.
TEST_F(PVCmnContenido, DatosDeLosDialogosDeEntrada)
{
    for (int c = 0; c < NumCultivos; ++c) {
        // The join follows CODCULT to the layout each type really uses. Crops without a datum of
        // entry type 650 need no purchase data and are skipped.
        const auto referencia = Filas(QStringLiteral("SELECT X.CODDATO FROM B_OPCcmn B INNER JOIN X_OPCcmn X ON "
                                                     "(B.CODCULT = X.NoCULTIVO AND B.TIPOMUESTREO = X.TIPOMUESTREO) "
                                                     "WHERE B.NoCULTIVO = %1 AND X.TIPOENTRADA = 650")
                                          .arg(c),
                                      {"CODDATO"});
        if (referencia.empty())
            continue;
        // Counts data 1, 2 and 3 of the purchase type, and only those with a caption. A missing
        // datum or an empty caption leaves the count below 3.
        const int compras = Cuenta(QStringLiteral("SELECT COUNT(*) FROM B_OPCcmn B INNER JOIN X_OPCcmn X ON "
                                                  "(B.CODCULT = X.NoCULTIVO AND B.TIPOMUESTREO = X.TIPOMUESTREO) WHERE "
                                                  "B.NoCULTIVO = %1 AND B.TIPOMUESTREO = 'XCOMPRA' AND X.CODDATO IN (1, 2, 3) "
                                                  "AND X.DESCDATO <> ''")
                                       .arg(c));
        EXPECT_EQ(compras, 3) << "cultivo " << c;
        // The datum handed back is the purchase's delivery note.
        const auto nota = Filas(QStringLiteral("SELECT X.DESCDATO FROM B_OPCcmn B INNER JOIN X_OPCcmn X ON "
                                               "(B.CODCULT = X.NoCULTIVO AND B.TIPOMUESTREO = X.TIPOMUESTREO) WHERE "
                                               "B.NoCULTIVO = %1 AND B.TIPOMUESTREO = 'XCOMPRA' AND X.CODDATO = 1")
                                    .arg(c),
                                {"DESCDATO"});
        ASSERT_EQ(nota.size(), 1u) << c;
        EXPECT_TRUE(nota.front().value("DESCDATO").contains(QStringLiteral("albarán"))) << c;
    }

    // DISTINCT works on number and name together. If one group number had two names it would come
    // back twice, and the numbering check below would fail on the repeat.
    const auto grupos = Filas(QStringLiteral("SELECT DISTINCT NoOrdGrupo, Grupo FROM z_CultPvlOtros ORDER BY NoOrdGrupo"),
                              {"NoOrdGrupo", "Grupo"});
    QList<int> numeros;
    for (const auto &g : grupos) {
        numeros << g.value("NoOrdGrupo").toInt();
        // Each group needs at least one row with a Duracion; the other rows of the group may leave
        // it empty.
        EXPECT_GT(Cuenta(QStringLiteral("SELECT COUNT(*) FROM z_CultPvlOtros WHERE NoOrdGrupo = %1 AND Duracion <> ''")
                             .arg(g.value("NoOrdGrupo"))),
                  0);
    }
    // Group 3 opens its first subgroup at once: it must be there.
    ASSERT_GE(numeros.size(), 3);
    SinHuecos(numeros, QStringLiteral("grupos de otros cultivos"));
    EXPECT_GE(Cuenta("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = 18 AND TIPOENTRADA IN (21, 22)"), 1);

    // The dehesa: age, the two halves of regeneration, grasses and legumes.
    for (int tipo : {17, 18, 19, 20})
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = 14 AND TIPOENTRADA = %1").arg(tipo)), 1)
            << tipo;
    // The order by TIPOENTRADA puts the datum of type 18 first and that of type 19 second, which
    // the comparison below depends on.
    const auto regeneracion = Filas(
        QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = 14 AND TIPOENTRADA IN (18, 19) ORDER BY TIPOENTRADA"),
        {"CODDATO"});
    ASSERT_EQ(regeneracion.size(), 2u);
    // The two data must be neighbours in that order: if type 18 is on P40, type 19 has to be on
    // P41. mid(1) drops the letter.
    EXPECT_EQ(regeneracion.at(1).value("CODDATO").mid(1).toInt(), regeneracion.at(0).value("CODDATO").mid(1).toInt() + 1);
}

// The product entry dialog: the foliar fertiliser rows of every crop cover
// data 1 to 20 with the richness datum, the product rows open the register
// and the dose units, and every restriction a use names has its wording.
TEST_F(PVCmnContenido, EntradaDeProductosYAbonos)
{
    for (int c = 0; c < NumCultivos; ++c) {
        QList<int> datos;
        int riqueza = 0;
        for (const auto &f : Filas(QStringLiteral("SELECT X.CODDATO, X.TIPOENTRADA FROM B_OPCcmn B INNER JOIN X_OPCcmn X ON "
                                                  "(B.CODCULT = X.NoCULTIVO AND B.TIPOMUESTREO = X.TIPOMUESTREO) "
                                                  "WHERE B.NoCULTIVO = %1 AND B.TIPOMUESTREO = 'FERTILI'")
                                       .arg(c),
                                   {"CODDATO", "TIPOENTRADA"})) {
            datos << f.value("CODDATO").toInt();
            // The comparison adds 1 when it is true and 0 otherwise, so riqueza ends as the number
            // of rows with entry type 610, of which there must be one.
            riqueza += f.value("TIPOENTRADA") == QLatin1String("610");
        }
        EXPECT_EQ(datos.size(), 20) << "cultivo " << c;
        // With the size of 20 checked above, this makes the codes exactly 1 to 20.
        SinHuecos(datos, QStringLiteral("abono foliar del cultivo %1").arg(c));
        EXPECT_EQ(riqueza, 1) << "cultivo " << c;
    }
    EXPECT_GE(Cuenta("SELECT COUNT(*) FROM X_APLIC WHERE CODDATO = 'P03' AND TIPOENTRADA >= 1000"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_APLIC WHERE CODDATO = 'P08' AND TIPOENTRADA = 111"), 1);

    // Counts the regulations used in P_PROD_PI that have no row in zz_CultivosReglamento. DISTINCT
    // makes each one count once, however many uses name it.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM (SELECT DISTINCT P.Reglamento FROM P_PROD_PI P LEFT JOIN zz_CultivosReglamento Z "
                     "ON P.Reglamento = Z.CODREGLAMENTO WHERE Z.CODREGLAMENTO Is Null)"),
              0);
    // Each entry joins regulation and restriction with a bar, because the wording is looked up by
    // both. The set leaves one query per pair, however many uses share it.
    QSet<QString> codigos;
    for (const auto &f : Filas(QStringLiteral("SELECT Reglamento, AP, CodRestric FROM P_PROD_PI"), {"Reglamento", "AP", "CodRestric"})) {
        // One field can name several restrictions joined by a plus sign; each is looked up on its
        // own, and empty pieces are dropped.
        QStringList partes = f.value("CodRestric").split(QLatin1Char('+'), Qt::SkipEmptyParts);
        const QString ap = f.value("AP").trimmed();
        // A plain "AP" in this column is not looked up as a restriction. Any other text in it is
        // treated as one more code of the same use.
        if (!ap.isEmpty() && ap != QLatin1String("AP"))
            partes << ap;
        for (const QString &p : partes)
            if (!p.trimmed().isEmpty())
                codigos.insert(f.value("Reglamento") + QLatin1Char('|') + p.trimmed());
    }
    EXPECT_FALSE(codigos.isEmpty());
    for (const QString &c : codigos) {
        // Undoes the joining done above, so this relies on the bar not appearing inside a
        // regulation or a restriction code.
        const QStringList r = c.split(QLatin1Char('|'));
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM zz_Restricc WHERE CODREGLAMENTO = '%1' AND CODRESTRIC = '%2' "
                                        "AND Restriccion <> ''")
                             .arg(r.at(0), r.at(1))),
                  1)
            << c.toStdString();
    }
}

// Every climate datum names a column of the climate records and has what
// the seasonal graph needs to draw it: a scale top and a palette colour.
TEST_F(PVCmnContenido, DatosClimaticosSonColumnasDeLosRegistrosDiarios)
{
    BDatos clima;
    // A copy: an open in place would write beside the built file that other
    // test processes copy.
    const QString copia = QDir(CopiaCarpetaPrograma({QStringLiteral("PvlClima.ejp")})).filePath(QStringLiteral("PvlClima.ejp"));
    ASSERT_EQ(clima.Abrir(copia, QString()), 1);
    // Two databases are open here: Filas reads X_CLIMA from PVCmn.MDB, while the columns are
    // looked for in the table DATOS of the climate copy.
    const auto datos = Filas(QStringLiteral("SELECT * FROM X_CLIMA ORDER BY NORDEN"),
                             {"CODDATO", "DesDato", "ValorMax", "CURVATIPO", "CURVACOLOR"});
    ASSERT_GE(datos.size(), 3u);
    for (const auto &d : datos) {
        const std::string cod = d.value("CODDATO").toStdString();
        // CODDATO is used as the column name itself, so renaming a column of DATOS means changing
        // the datum code as well.
        EXPECT_TRUE(clima.ExisteColumna(QStringLiteral("DATOS"), d.value("CODDATO"))) << cod;
        EXPECT_FALSE(d.value("DesDato").isEmpty()) << cod;
        EXPECT_GT(d.value("ValorMax").toDouble(), 0) << cod;
        EXPECT_TRUE(d.value("CURVATIPO") == "0" || d.value("CURVATIPO") == "1") << cod;
        // The accepted colours are 1 to 14 without 7. Empty or non-numeric text becomes 0 and
        // fails too.
        const int color = d.value("CURVACOLOR").toInt();
        EXPECT_TRUE(color >= 1 && color <= 14 && color != 7) << cod;
    }
    clima.Cerrar();
}

// The station network's daily files: each column code names one climate
// datum, and each station prefix a province.
TEST_F(PVCmnContenido, CodigosDeLaRedDeEstaciones)
{
    // Null and the empty text are tested separately, because in SQL a comparison with Null is
    // never true.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_CLIMA WHERE CODMERVAL Is Null OR CODMERVAL = ''"), 0);
    // The inner query returns one row for each code shared by several data, so the outer count is
    // the number of repeated codes.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM (SELECT CODMERVAL FROM X_CLIMA GROUP BY CODMERVAL HAVING COUNT(*) > 1)"), 0);
    EXPECT_GT(Cuenta("SELECT COUNT(*) FROM X_PROVMERVAL"), 0);
    // One query covers two rules: the prefix must lead to an existing province, and it must be
    // exactly two characters long.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM X_PROVMERVAL AS M LEFT JOIN B_PROVINCIAS AS P ON M.CODPROVINCIA = "
                     "P.CODPROVINCIA WHERE P.CODPROVINCIA Is Null OR LEN(M.ABREVIATURA) <> 2"),
              0);
}

// The seasonal graph has ten icon rows: every operation type names one of
// them, or 0 to stay off the graph.
TEST_F(PVCmnContenido, FilasDeIconosDeLaGraficaEstacional)
{
    // Null needs its own test, since neither of the two range comparisons would pick such a row.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM B_OPCcmn WHERE YGRAFICAS < 0 OR YGRAFICAS > 10 OR YGRAFICAS Is Null"), 0);
    EXPECT_GT(Cuenta("SELECT COUNT(*) FROM B_OPCcmn WHERE YGRAFICAS > 0"), 0);
}

// The crop-to-column mapping of integrated management: at most 20 rows in
// use, one per column 1 to 20 of the combined parcel; every crop column
// that names a datum names the crop's datum of the row's meaning, and the
// three person roles name the crop's datum of that role.
TEST_F(PVCmnContenido, MapeoParcelasMulticultivo)
{
    const auto filas = Filas(QStringLiteral("SELECT * FROM X_ParcMultic WHERE Selecc = 'x' ORDER BY Norden18"),
                             {"Norden18", "DESCDATO", "IDDATO"});
    // The check asks for exactly 20 selected rows; rows whose Selecc is not 'x' are not examined.
    ASSERT_EQ(filas.size(), 20u);
    QSet<QString> roles;
    for (const auto &f : filas) {
        // Keeps only the text before the first " (", so a description such as "Superficie (ha)" is
        // compared as "Superficie". The crop's own description is cut in the same way below.
        const QString desc = f.value("DESCDATO").section(QStringLiteral(" ("), 0, 0);
        const QString rol = f.value("IDDATO");
        if (!rol.isEmpty())
            roles.insert(rol);
        // The table has one column per crop, named 0C to 22C; the brackets in the query are needed
        // because the names begin with a digit.
        for (int c = 0; c <= 22; ++c) {
            // Each cell is read by its own query, 20 rows times 23 crops, or 460 in all. front()
            // can be used because Norden18 was just read from this same table, so a row exists.
            const QString valor = Filas(QStringLiteral("SELECT [%1C] AS V FROM X_ParcMultic WHERE Norden18 = %2")
                                            .arg(c)
                                            .arg(f.value("Norden18")),
                                        {"V"})
                                      .front()
                                      .value("V");
            bool numero = false;
            // The flag separates a cell that holds a datum number from one that is empty or holds
            // other text, which toInt() would also turn into 0. Only numbers are followed.
            const int n = valor.toInt(&numero);
            if (!numero)
                continue;
            // The number in the cell is padded to form the datum code, so 7 in column 3C leads to
            // P07 of crop 3.
            const auto dato = Filas(QStringLiteral("SELECT DESCDATO, IDDATO FROM X_PARCELAS WHERE NoCULTIVO = %1 "
                                                   "AND CODDATO = 'P%2'")
                                        .arg(c)
                                        .arg(n, 2, 10, QLatin1Char('0')),
                                    {"DESCDATO", "IDDATO"});
            ASSERT_EQ(dato.size(), 1u) << c << " " << n;
            EXPECT_EQ(dato.front().value("DESCDATO").section(QStringLiteral(" ("), 0, 0), desc) << c;
            // The role is compared only for rows that have one; for the rest, matching
            // descriptions are enough.
            if (!rol.isEmpty()) {
                EXPECT_EQ(dato.front().value("IDDATO"), rol) << c;
            }
        }
    }
    // The comparison is exact: a missing role fails, and so does a further one. The same three are
    // among the roles that DatosDeParcelaDeCadaCultivo requires of every crop.
    EXPECT_EQ(roles, (QSet<QString>{QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("25")}));
}
