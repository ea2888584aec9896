/*
 * Turns lists into comparable text and fills the databases before each test. The base SetUp comes
 * first, then the schema, the provinces and the catalogue rows, and only then is the catalogue
 * loaded from those rows into the globals. Tests add their own parcels and operation lines on top.
 * Globals outlive a single test, so TearDown puts back the ones it lists before handing over to
 * the base class.
 */
#pragma once

// The fixture of the list fillers, the parcel tree, the history list, the
// parcel search and their windows: the model's parcel database and a common
// auxiliary database with the real schema, the provinces, a few
// municipalities and localities, and a small operation catalogue of crop 0.

#include "bdmodelo.h"

#include "core/basesdatos.h"
#include "core/controllista.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/listamemoria.h"
#include "model/clopcscultivo.h"
#include "model/sqlmodelo.h"

#include <QStringList>

// Gives the texts in list order, or text=datum such as Riego=5 when datos is true, so one
// comparison covers content, order and count.
inline QStringList Entradas(const ListaMemoria &m, bool datos = false)
{
    QStringList r;
    for (const ListaMemoria::Entrada &e : m.Entradas())
        r << (datos ? e.texto + QLatin1Char('=') + e.dato.toString() : e.texto);
    return r;
}

inline QStringList Entradas(const QList<EntradaLista> &l, bool datos = false)
{
    QStringList r;
    for (const EntradaLista &e : l)
        r << (datos ? e.texto + QLatin1Char('=') + e.dato.toString() : e.texto);
    return r;
}

// The rows of a list view as "key|text|col1|…" (columns up to ncol).
inline QStringList FilasVista(const QList<FilaVista> &filas, int ncol)
{
    QStringList r;
    for (const FilaVista &f : filas) {
        QStringList c{f.clave};
        // value(k) gives an empty text for a column the row lacks, so a joined row has ncol + 1
        // parts whatever the row holds.
        for (int k = 0; k < ncol; ++k)
            c << f.textos.value(k);
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

class PruebaListas : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp has to
        // be noticed here before its databases are used.
        if (HasFatalFailure())
            return;
        // The schema script brings the X_PARCELAS that tests insert into later, so the table
        // already there has to go first.
        EnComun({QStringLiteral("DROP TABLE X_PARCELAS")});
        ASSERT_TRUE(EjecutaArchivoSql(Globales::BDCmn, QStringLiteral("pvcmn/00_esquema.sql")));
        ASSERT_TRUE(EjecutaArchivoSql(Globales::BDCmn, QStringLiteral("pvcmn/provincias.sql")));
        EnComun({
            QStringLiteral("INSERT INTO B_PROVINCIAS (CODPROVINCIA, DESCPROVINCIA) VALUES ('-1', 'Media provincial')"),
            QStringLiteral("INSERT INTO B_TERMINOS (CODPROVINCIA, CODTERMINO, DESCTERMINO) VALUES ('46', '001', 'Ademuz')"),
            QStringLiteral("INSERT INTO B_TERMINOS (CODPROVINCIA, CODTERMINO, DESCTERMINO) VALUES ('46', '002', 'Ador')"),
            QStringLiteral("INSERT INTO B_TERMINOS (CODPROVINCIA, CODTERMINO, DESCTERMINO) VALUES ('46', '250', 'Valencia')"),
            QStringLiteral("INSERT INTO B_TERMINOS (CODPROVINCIA, CODTERMINO, DESCTERMINO) VALUES ('46', '-11', 'Provincia de Valencia')"),
            QStringLiteral("INSERT INTO B_TERMINOS (CODPROVINCIA, CODTERMINO, DESCTERMINO) VALUES ('07', '040', 'Palma')"),
            QStringLiteral("INSERT INTO B_LOCALIDADES VALUES ('46', '250', 'Pinedo')"),
            QStringLiteral("INSERT INTO B_LOCALIDADES VALUES ('46', '250', 'El Palmar')"),
            QStringLiteral("INSERT INTO B_LOCALIDADES VALUES ('46', '001', 'Casas Bajas')"),
        });
        // Crop 0: positions 1 to 9 in NORDEN order.
        const QStringList tipos{
            QStringLiteral("'SIEMBRA', 1, 0, 0, 'Siembra', 'Siembra', 0, ''"),
            QStringLiteral("'TRATFA0', 2, 0, 1, 'Tratamiento', 'Tratamiento', 0, ''"),
            QStringLiteral("'TRATFP1', 3, 0, 1, 'Producto 1', 'Producto', 0, ''"),
            QStringLiteral("'FERTILI', 4, 0, 0, 'Abonado', 'Abonado', 0, ''"),
            QStringLiteral("'RIEGO', 5, 0, 0, 'Riego', 'Riego', 0, ''"),
            QStringLiteral("'LABOREO', 6, 0, 0, 'Laboreo', 'Laboreo', 0, ''"),
            QStringLiteral("'XVENTA', 7, 0, 0, 'Venta', 'Venta', 0, ''"),
            QStringLiteral("'INCID01', 8, 0, 0, 'Incidencia', 'Incidencia', 0, ''"),
            QStringLiteral("'RECOLEC', 9, 0, 0, 'Recolección', 'Recolección', 2, ' Kg/Ha'"),
        };
        // The text is cut at each comma and space: parts 0 to 5 fill TIPOMUESTREO to DESCOPC2,
        // part 6 fills DATOGRAF and part 7 TxtFijoGraf. For RECOLEC the last two are 2 and '
        // Kg/Ha'. A description with a comma and a space inside would shift the parts.
        for (const QString &t : tipos)
            EnComun({QStringLiteral("INSERT INTO B_OPCcmn (NoCULTIVO, TIPOMUESTREO, NORDEN, CODCULT, DATOCLAVE, DESCOPC, "
                                    "DESCOPC2, YGRAFICAS, NoICO, DATOGRAF, DATODURACION, CAMPODSC, TxtFijoGraf, "
                                    "LISTAABIERTA) VALUES (0, %1, 0, 0, %2, 0, 'DATO1', %3, False)")
                         .arg(t.section(QStringLiteral(", "), 0, 5), t.section(QStringLiteral(", "), 6, 6),
                              t.section(QStringLiteral(", "), 7, 7))});
        CargaCatalogo();
    }

    // Sets the mark of a parcel-campaign (AltaParcela writes it false).
    void Marca(const QString &codigoPT, short anio, bool marca = true)
    {
        // codigoPT is the joined code, such as 46-001-A3, and goes between the quotes as it
        // stands, so it must not hold a quote itself.
        EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = %1 WHERE CODIGOPT = '%2' AND ANIO = %3")
                        .arg(marca ? QStringLiteral("True") : QStringLiteral("False"), codigoPT)
                        .arg(anio)});
    }

    // The index of the operations by type and campaign, as the structure
    // upgrade makes it.
    void IndexaOperacionesPorTipo()
    {
        EnParcelas({QStringLiteral("CREATE INDEX TipoCampania ON D_OPC (TIPOMUESTREO, CAMPAÑA)")});
        // The index is stored under its table's name, as D_OPC_TipoCampania. A failure here ends
        // only this helper, so callers test HasFatalFailure afterwards.
        ASSERT_TRUE(ExisteIndice(bd, QStringLiteral("D_OPC_TipoCampania")));
    }

    void CargaCatalogo()
    {
        // Builds a new catalogue from the rows of crop 0 and keeps the number its reading returns.
        // A test that changes B_OPCcmn after SetUp can call this again to refresh the copy in
        // memory.
        Globales::CatalogoOPC = std::make_shared<clOPCsCultivo>();
        Globales::NumTiposRegistro[2] = Globales::CatalogoOPC->LeeParamOPCsxCultivo(0);
    }

    void TearDown() override
    {
        Globales::CultivoAct = QString();
        Globales::CultivoBD = QString();
        Globales::NoCultivoActual = 0;
        Globales::ModoInicio = 0;
        Globales::NoDatoEspecie = 0;
        Globales::EspecieParcela.clear();
        Globales::TipoCultivoParcela.clear();
        // The listing mode goes back to 2, not to 0 like the numbers above.
        Globales::ModoListadoParcelas = 2;
        for (auto &fila : Globales::CamposAgenda)
            fila.fill(QString());
        PruebaModelo::TearDown();
    }
};
