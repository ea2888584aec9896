// Validator of the farm-notebook data of the common auxiliary database: the
// data panel, the sheets of every crop and each sheet's columns, lines and
// heading texts.

#include "entornoprueba.h"

#include "notebook/fichasce.h"
#include "platform/bdatos.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <map>
#include <memory>

namespace {

// Fixture that works on copies of the built databases, so the tests never open the program
// folder's own files. SetUp opens the common and the parcel database for each test; the crops'
// databases stay closed until a test calls AbreAuxiliares.
class CuadernoReferencia : public EntornoPrueba
{
protected:
    // A failed assertion here makes the framework skip the test body but still run TearDown, so
    // TearDown can meet databases that were never opened.
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        ASSERT_TRUE(abre(m_cmn, QStringLiteral("PVCmn.MDB"), QStringLiteral(PARVEL_CLAVE_AUX)));
        ASSERT_TRUE(abre(m_parcelas, QStringLiteral("PVLOlivo4.MDB"), QString()));
    }
    // The connections are closed first and the base's TearDown runs last, the reverse of SetUp.
    void TearDown() override
    {
        m_cmn.Cerrar();
        m_parcelas.Cerrar();
        for (auto &[n, bd] : m_aux)
            bd->Cerrar();
        EntornoPrueba::TearDown();
    }
    // Copies nombre into the test's folder and opens the copy; true only when both work.
    // QFile::copy never overwrites, so opening the same name twice in one test folder returns
    // false.
    bool abre(BDatos &bd, const QString &nombre, const QString &clave)
    {
        const QString copia = Ruta(nombre);
        if (!QFile::copy(QDir(CarpetaProgramaConstruida()).filePath(nombre), copia))
            return false;
        // QFile::copy carries the source's permissions over, so a read-only program file would
        // give a copy that can't be written.
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        return bd.Abrir(copia, clave) == 1;
    }
    // First column of the query's rows, in the query's order; a query without rows gives an empty
    // list. It reads the common database only.
    QList<int> Enteros(const QString &sql, const QVariantList &valores = {})
    {
        QList<int> r;
        for (Recordset rs = m_cmn.AbreStatic(sql, valores); !rs.Eof(); rs.MoveNext())
            r << rs.Field(0).toInt();
        return r;
    }
    QStringList Textos(const QString &sql, const QVariantList &valores = {})
    {
        QStringList r;
        for (Recordset rs = m_cmn.AbreStatic(sql, valores); !rs.Eof(); rs.MoveNext())
            r << rs.Field(0).toString();
        return r;
    }
    // UnoAN(3) gives 1, 2, 3 and UnoAN(0) an empty list. Comparing it with an ordered column shows
    // in one step that the numbering starts at 1 and has no gaps or repeats.
    static QList<int> UnoAN(int n)
    {
        QList<int> r;
        for (int i = 1; i <= n; ++i)
            r << i;
        return r;
    }

    // The auxiliary database of every crop, by its number.
    void AbreAuxiliares()
    {
        // The assertions below leave only this method, not the test that called it, so the caller
        // has to check how many databases m_aux holds.
        const QDir carpeta(CarpetaProgramaConstruida());
        for (const QString &f : carpeta.entryList({QStringLiteral("PV*.MDB")})) {
            // The common database and the empty parcel databases of short keys.
            if (f == QLatin1String("PVCmn.MDB") || f.endsWith(QLatin1String("4.MDB")))
                continue;
            auto bd = std::make_unique<BDatos>();
            ASSERT_TRUE(abre(*bd, f, QStringLiteral(PARVEL_CLAVE_AUX))) << f.toStdString();
            Recordset rs = bd->AbreStatic(QStringLiteral("SELECT NoCULTIVO FROM 0_CULTIVO"));
            ASSERT_FALSE(rs.Eof()) << f.toStdString();
            // The key is the number stored inside the database, not one taken from its file name.
            // Two files with the same number would share one entry, and the count would come out
            // short.
            m_aux[rs.Field(0).toInt()] = std::move(bd);
        }
    }

    BDatos m_cmn, m_parcelas;
    // The map owns the databases, so a reference to one of them holds until the fixture is
    // destroyed.
    std::map<int, std::unique_ptr<BDatos>> m_aux;
};

} // namespace

TEST_F(CuadernoReferencia, PanelDeDatosConDocePosicionesDistintas)
{
    // Equality with 1 to 12 rules out a missing, a repeated and an extra code at once.
    EXPECT_EQ(Enteros(QStringLiteral("SELECT CODDATO FROM X_CEcmn ORDER BY CODDATO")), UnoAN(12));
    for (const char *columna : {"NORDEN", "NORDEN2"}) {
        // A column name can't be a bound value, so it is put into the text, in both places of %1.
        // Rows at 0 are left out and may repeat; positions above 0 may not, which the set shows by
        // keeping its size.
        const QList<int> posiciones =
            Enteros(QStringLiteral("SELECT %1 FROM X_CEcmn WHERE %1 > 0").arg(QLatin1String(columna)));
        EXPECT_EQ(QSet<int>(posiciones.begin(), posiciones.end()).size(), posiciones.size()) << columna;
        EXPECT_FALSE(posiciones.isEmpty()) << columna;
    }
    // The holder, of agenda type 3, is what the panel ties to the agenda.
    EXPECT_EQ(Enteros(QStringLiteral("SELECT CAMPOAGENDA FROM X_CEcmn WHERE CODDATO = 3")), QList<int>{3});
}

TEST_F(CuadernoReferencia, FichasDeCadaCultivo)
{
    // Crops 0 to 22, and then 99, the list of integrated management.
    QList<int> cultivos;
    for (int n = 0; n < 23; ++n)
        cultivos << n;
    cultivos << 99;
    for (int n : cultivos) {
        const QStringList codigos =
            Textos(QStringLiteral("SELECT CODIGO FROM B_FICHAS_CE WHERE NoCULTIVO = ? ORDER BY NORDEN"), {n});
        ASSERT_GE(codigos.size(), 6) << n;
        // The codes come sorted by NORDEN, so these three must open the notebook in this order;
        // the ones below may stand anywhere after them.
        EXPECT_EQ(codigos.mid(0, 3), (QStringList{QStringLiteral("AUMEXPL"), QStringLiteral("UPEXPL"),
                                                  QStringLiteral("EXPLMAQ")}))
            << n;
        for (const char *c : {"RELPARC", "RELRECINT", "PTAYZPR", "TRATAM", "TRATA2", "PRODUCT", "FERTILN", "RIEGO",
                              "LLUVIA", "RECOLEC", "PLANOS"})
            EXPECT_TRUE(codigos.contains(QLatin1String(c))) << n << " " << c;
        // Two sheets with the same NORDEN would have no fixed order between them.
        const QList<int> ordenes = Enteros(QStringLiteral("SELECT NORDEN FROM B_FICHAS_CE WHERE NoCULTIVO = ?"), {n});
        EXPECT_EQ(QSet<int>(ordenes.begin(), ordenes.end()).size(), ordenes.size()) << n;
    }
    // Integrated management prints its list (99) from the definitions of 18.
    for (const QString &c : Textos(QStringLiteral("SELECT CODIGO FROM B_FICHAS_CE WHERE NoCULTIVO = 99")))
        EXPECT_EQ(Enteros(QStringLiteral("SELECT COUNT(*) FROM B_FICHAS_CE WHERE NoCULTIVO = 18 AND CODIGO = ?"), {c}),
                  QList<int>{1})
            << c.toStdString();
}

TEST_F(CuadernoReferencia, ColumnasLineasYTextosDeCadaFicha)
{
    AbreAuxiliares();
    // One database for each of the crops 0 to 22. This also stops the test when AbreAuxiliares
    // gave up halfway.
    ASSERT_EQ(m_aux.size(), size_t(23));
    Recordset rs = m_cmn.AbreStatic(QStringLiteral("SELECT * FROM B_FICHAS_CE ORDER BY NoCULTIVO, NORDEN"));
    QSet<QString> vistas;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = rs.Text(QStringLiteral("CODIGO"));
        const QString tabla = rs.Text(QStringLiteral("TABLA"));
        // Label for the failure messages: the crop number and the sheet code, such as "18 TRATAM".
        const std::string que = (rs.Text(QStringLiteral("NoCULTIVO")) + QLatin1Char(' ') + codigo).toStdString();
        // Only these four measures are filled in; FilasMarco and MedidaCE get the sheet with them
        // alone.
        FichaCE f;
        f.LNGF = rs.Field(QStringLiteral("LNGF")).toFloat();
        f.ALTF = rs.Field(QStringLiteral("ALTF")).toFloat();
        f.ALTCAB = rs.Field(QStringLiteral("ALTCAB")).toFloat();
        f.ALTFILA = rs.Field(QStringLiteral("ALTFILA")).toFloat();
        // An A4 page in landscape holds the frame, with rows in it.
        EXPECT_LE(rs.Field(QStringLiteral("MRGX")).toFloat() + f.LNGF, 297.0f) << que;
        EXPECT_LE(rs.Field(QStringLiteral("MRGY")).toFloat() + f.ALTF, 210.0f) << que;
        EXPECT_GE(f.FilasMarco(), 1) << que;
        EXPECT_TRUE(m_parcelas.ExisteTabla(tabla)) << que;
        // A sheet of the crop's own layout lives in the crop's database;
        // integrated management (99) reads that of crop 18.
        const int comun = rs.Field(QStringLiteral("COMUN")).toInt();
        const int cultivo = rs.Field(QStringLiteral("NoCULTIVO")).toInt() == 99 ? 18 : rs.Field(QStringLiteral("NoCULTIVO")).toInt();
        EXPECT_TRUE(comun == 0 || comun == 1) << que;
        // Has to stop the test here, since at() below throws for a crop that has no entry.
        ASSERT_TRUE(comun == 1 || m_aux.count(cultivo)) << que;
        BDatos &bdf = comun == 1 ? m_cmn : *m_aux.at(cultivo);
        // A layout is checked once, with the measures of the first row that names it. A common
        // sheet is known by its code alone, one of a crop by number and code. As 99 counts as 18
        // and sorts after it, its own layouts are usually seen already; the page checks above
        // still run for its rows.
        const QString visto = comun == 1 ? codigo : QString::number(cultivo) + QLatin1Char(' ') + codigo;
        if (vistas.contains(visto))
            continue;
        vistas.insert(visto);

        // The vertical lines are loaded before anything else is measured, because MedidaCE takes
        // the whole list. X0LIN is a plain number, while the two Y ends stay as text for MedidaCE
        // to work out.
        QList<LineaVCE> verticales;
        const QString lineas = rs.Text(QStringLiteral("CODLINEAS"));
        for (Recordset v = bdf.AbreStatic(QStringLiteral("SELECT * FROM CE_LINV WHERE CODIGO = ? ORDER BY NORDEN"), {lineas});
             !v.Eof(); v.MoveNext())
            verticales.append({short(v.Field(QStringLiteral("NORDEN")).toInt()), v.Field(QStringLiteral("X0LIN")).toFloat(),
                               v.Text(QStringLiteral("Y0LIN")), v.Text(QStringLiteral("YFLIN"))});
        // Starting from 0 and comparing strictly keeps the lines inside the frame, from left to
        // right, with no column of zero width. Three lines therefore make four columns.
        float anterior = 0;
        for (int i = 0; i < verticales.size(); ++i) {
            EXPECT_EQ(verticales.at(i).NORDEN, i + 1) << que;
            EXPECT_GT(verticales.at(i).X0LIN, anterior) << que;
            EXPECT_LT(verticales.at(i).X0LIN, f.LNGF) << que;
            anterior = verticales.at(i).X0LIN;
            // The value is not looked at; the test only asks that MedidaCE can work out the text.
            float mm = 0;
            EXPECT_TRUE(MedidaCE(verticales.at(i).Y0LIN, f, verticales, mm)) << que;
            EXPECT_TRUE(MedidaCE(verticales.at(i).YFLIN, f, verticales, mm)) << que;
        }
        for (Recordset h = bdf.AbreStatic(QStringLiteral("SELECT * FROM CE_LINH WHERE CODIGO = ?"), {lineas}); !h.Eof();
             h.MoveNext())
            for (const char *c : {"X0LIN", "Y0LIN", "XFLIN"}) {
                float mm = 0;
                EXPECT_TRUE(MedidaCE(h.Text(QLatin1String(c)), f, verticales, mm)) << que << " " << c;
            }
        int textos = 0;
        // Texts are looked up by the sheet's code, but lines by CODLINEAS. LNGX is compared as the
        // right end of the text, not as a width, so it must exceed COORX. COORY is a plain number
        // that must fall within the heading.
        for (Recordset t = bdf.AbreStatic(QStringLiteral("SELECT * FROM CE_TEXT WHERE CODIGO = ?"), {codigo}); !t.Eof();
             t.MoveNext(), ++textos) {
            float izq = 0, der = 0;
            EXPECT_TRUE(MedidaCE(t.Text(QStringLiteral("COORX")), f, verticales, izq)) << que;
            EXPECT_TRUE(MedidaCE(t.Text(QStringLiteral("LNGX")), f, verticales, der)) << que;
            EXPECT_LT(izq, der) << que;
            EXPECT_LT(t.Field(QStringLiteral("COORY")).toFloat(), f.ALTCAB) << que;
        }
        EXPECT_GT(textos, 0) << que;

        QList<int> numeros;
        for (Recordset x = bdf.AbreStatic(QStringLiteral("SELECT NORDEN FROM X_FICHAS_CE WHERE CODIGO = ? ORDER BY NORDEN"),
                                          {codigo});
             !x.Eof(); x.MoveNext())
            numeros << x.Field(0).toInt();
        EXPECT_EQ(numeros, UnoAN(int(numeros.size()))) << que;
        // An empty list equals UnoAN(0) and would pass the comparison above.
        EXPECT_FALSE(numeros.isEmpty()) << que;
        // Collects the ESCODIGO numbers met so far. The rows must come in NORDEN order: an agenda
        // field names its code through DECODIGO, and that code has to appear in the same row or an
        // earlier one.
        QSet<int> ranuras;
        for (Recordset x = bdf.AbreStatic(QStringLiteral("SELECT * FROM X_FICHAS_CE WHERE CODIGO = ? ORDER BY NORDEN"),
                                            {codigo});
             !x.Eof(); x.MoveNext()) {
            const int columna = x.Field(QStringLiteral("COLUMNA")).toInt();
            EXPECT_GE(columna, 1) << que;
            // One column more than there are vertical lines, counting the one after the last line.
            EXPECT_LE(columna, verticales.size() + 1) << que;
            const QString origen = x.Text(QStringLiteral("TABLA"));
            EXPECT_TRUE(origen == tabla || origen == QLatin1String("D_AGENDA") || origen == QLatin1String("SUMAOPC"))
                << que << " " << origen.toStdString();
            const int pos = x.Field(QStringLiteral("POSICION")).toInt();
            EXPECT_TRUE(pos >= 1 && pos <= 12) << que;
            if (x.Field(QStringLiteral("ESCODIGO")).toInt() > 0)
                ranuras.insert(x.Field(QStringLiteral("ESCODIGO")).toInt());
            if (origen == QLatin1String("D_AGENDA")) {
                EXPECT_TRUE(ranuras.contains(x.Field(QStringLiteral("DECODIGO")).toInt())) << que;
                // The origin is written D_AGENDA, but its columns are looked up in D_AGENDA2 of
                // the parcel database.
                EXPECT_TRUE(m_parcelas.ExisteColumna(QStringLiteral("D_AGENDA2"), x.Text(QStringLiteral("CODDATO"))))
                    << que;
            }
        }
    }
}

TEST_F(CuadernoReferencia, ColumnasDeProduccionEnLasOperaciones)
{
    // Goes over the fertiliser sheet of all crops. Without rows the loop would check nothing;
    // FichasDeCadaCultivo is what demands that the sheet exists.
    for (Recordset rs = m_cmn.AbreStatic(QStringLiteral("SELECT * FROM B_FICHAS_CE WHERE CODIGO = 'FERTILN'")); !rs.Eof();
         rs.MoveNext())
        for (const char *c : {"CAMPOAUX2", "CAMPOAUX3"})
            EXPECT_TRUE(m_parcelas.ExisteColumna(QStringLiteral("D_OPC"), rs.Text(QLatin1String(c))))
                << rs.Text(QStringLiteral("NoCULTIVO")).toStdString() << " " << c;
}

TEST_F(CuadernoReferencia, TextosQueLeeLaVentana)
{
    // Exactly one row per code: 0 means the text is missing, 2 that it is repeated.
    for (const char *c : {"ANOMALIACE1", "SIoNO1", "lblHlpPrev", "lblHlpImp", "lblHlpFechImp", "MAINMSG04"})
        EXPECT_EQ(Textos(QStringLiteral("SELECT DESCLIT FROM LITERALES WHERE CODLIT = ?"), {QLatin1String(c)}).size(), 1)
            << c;
    EXPECT_EQ(Textos(QStringLiteral("SELECT Descripcion FROM LITERALES2 WHERE CODIGO = 'TitFicha1CE'")).size(), 1);
}
