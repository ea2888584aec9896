/*
 * Tests CambiaFechaRegistro, which moves the open record to a date chosen in a dialog. A test
 * opens a record, sets the dialog's answer with EligeFecha and then makes the call, because the
 * answer must be waiting when the dialog appears. The outcome is read from the rows of D_OPC, the
 * calls noted by the window and the messages shown. After a move the sheet must have the same
 * record open again, even when its place in the list has changed.
 */
#include "test_entrada_entorno.h"

#include "core/bdparcelas.h"
#include "platform/mensajes.h"
#include "sheets/redatado.h"

#include <QDate>

using namespace Globales;

namespace {

const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

// An olive parcel-campaign 2024 in a campaign from 01/10 to 30/09, with
// two tillage records (key datum 1) and an irrigation record.
class Redatado : public PruebaEntrada
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"), Parcela, 2024);
        FechaIniCamp = QStringLiteral("01/10");
        CampDesplazada = true;
        // Removes the records this parcel already has in D_OPC, so that the three added below are
        // the whole list.
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Parcela + QStringLiteral("'")});
        // Day 289 of 2024 is 15/10/2024 and day 74 of 2025, used next, is 15/03/2025, both within
        // campaign 2024. On a shared date "A poda" sorts before "Z grada", which the check of the
        // reopened record relies on.
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 289, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE='Z grada'|DATO1='Z grada'"));
        Alta(QStringLiteral("D_OPC"), 2024, 2025, 74, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE='A poda'|DATO1='A poda'"));
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 300, QStringLiteral("RIEGO"), QStringLiteral("DATOCLAVE='300'"));
        // Set before Recarga so that the list is loaded in this order.
        hoja.orden = QStringLiteral("DIAJES, TIPOMUESTREO, DATOCLAVE");
        hoja.Recarga();
    }

    // Opens the entry of the record with that key datum.
    void AbreClave(const QString &clave)
    {
        // Selecting an entry moves hoja.rs to its record, so the search ends with the match open.
        for (int i = 0; i < hoja.NumEntradas(); ++i) {
            hoja.SeleccionaEntrada(i);
            if (hoja.rs.Text(QStringLiteral("DATOCLAVE")) == clave)
                return;
        }
        // FAIL() returns only from this helper; the calling test goes on.
        FAIL() << "no record " << qPrintable(clave);
    }

    QString Fila(const QString &condicion)
    {
        // Counting columns from 0, as the tests do when they take the text apart, 5 is DIAJES, 6
        // DIAJUT, 7 DIAORD and 8 DIAOR2. Several matching rows are joined with ";", so a duplicate
        // record breaks the comparison.
        return Filas(QStringLiteral("SELECT TIPOMUESTREO, DATOCLAVE, CAMPAÑA, ANIO, DIAJUL, DIAJES, DIAJUT, DIAORD, "
                                    "DIAOR2 FROM D_OPC WHERE CODIGOPT = '")
                     + Parcela + QStringLiteral("' AND ") + condicion)
            .join(QLatin1Char(';'));
    }

    // Counts 01/01/1900 as day 1 and not 0, so 03/01/1900 gives 3.
    static int DiaJutReal(const QDate &d) { return int(QDate(1900, 1, 1).daysTo(d)) + 1; }

    void TearDown() override { PruebaEntrada::TearDown(); }
};

} // namespace

TEST_F(Redatado, AlAnioSiguienteDeUnaCampaniaPartida)
{
    AbreClave(QStringLiteral("Z grada"));
    EligeFecha(QStringLiteral("15/03/2025"));
    CambiaFechaRegistro(ventana, hoja);

    // The dialog opens on the record's present date, day 289, and not on the new one.
    EXPECT_EQ(dialogoFecha, QStringList{QStringLiteral("15/10/2024|Seleccione Nueva Fecha")});
    // Every day code of 15/03/2025 in campaign 2024: day 74 of 2025, day 166
    // of the campaign, 74 + 366 in the campaign's second year.
    EXPECT_EQ(Fila(QStringLiteral("DATOCLAVE = 'Z grada'")),
              QStringLiteral("LABOREO|Z grada|2024|2025|74|2025074|%1|166|440").arg(DiaJutReal({2025, 3, 15})));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_TRUE(ventana.llamadas.contains(QStringLiteral("RecargaParcela")));
    EXPECT_TRUE(ventana.llamadas.contains(QStringLiteral("RefrescaHistorial")));

    // Found again by its own key, although another tillage of that date
    // comes first in the list.
    ASSERT_GE(hoja.seleccionada, 0);
    // The entry number of the sheet and the position of the recordset must agree, or the sheet
    // would show one record while another is current.
    EXPECT_EQ(hoja.rs.AbsolutePosition(), hoja.seleccionada);
    EXPECT_EQ(hoja.rs.Text(QStringLiteral("DATOCLAVE")), QStringLiteral("Z grada"));
    // The entry just before is the other tillage, "A poda", now on the same date.
    EXPECT_TRUE(hoja.TextoEntrada(hoja.seleccionada - 1).startsWith(QStringLiteral("15/03/25")));
}

TEST_F(Redatado, CodigosDeDiaYClaveDelDia)
{
    struct Caso {
        const char *clave;  // record re-dated
        const char *fecha;
        const char *esperado;
    };
    // A leap day count (01/03/2024 is day 61); an irrigation (no key datum)
    // takes its new day as key. (DIAORD, column 7, is not compared.)
    const QList<Caso> casos{
        {"Z grada", "01/03/2024", "LABOREO|Z grada|2024|2024|61|2024061|%1|-|61"},
        {"300", "02/11/2024", "RIEGO|307|2024|2024|307|2024307|%1|-|307"},
    };
    // Runs parallel to casos: the same index holds the same date, here in a form that can be
    // calculated with.
    const QList<QDate> fechas{{2024, 3, 1}, {2024, 11, 2}};
    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        AbreClave(QString::fromLatin1(c.clave));
        EligeFecha(QString::fromLatin1(c.fecha));
        CambiaFechaRegistro(ventana, hoja);
        const QString tipo = QString::fromLatin1(c.esperado).section(QLatin1Char('|'), 0, 0);
        // Looked up by type and new date, not by key, because the key of an irrigation changes
        // with its day, here from 300 to 307.
        const QString fila =
            Fila(QStringLiteral("TIPOMUESTREO = '") + tipo + QStringLiteral("' AND DIAJES = ")
                 + QString::number(fechas[i].year() * 1000 + fechas[i].dayOfYear()));
        // Columns 0 to 6 are compared here and column 8 apart, so the "-" written for column 7
        // takes no part.
        EXPECT_EQ(fila.section(QLatin1Char('|'), 0, 6),
                  QString::fromLatin1(c.esperado).arg(DiaJutReal(fechas[i])).section(QLatin1Char('|'), 0, 6))
            << c.fecha;
        EXPECT_EQ(fila.section(QLatin1Char('|'), 8, 8), QString::fromLatin1(c.esperado).section(QLatin1Char('|'), 8, 8))
            << c.fecha;
        EXPECT_EQ(hoja.rs.Field(QStringLiteral("DIAJES")).toInt(), fechas[i].year() * 1000 + fechas[i].dayOfYear());
    }
}

TEST_F(Redatado, FichaRepetidaYCancelarNoCambianNada)
{
    const QStringList antes = Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY DIAJES, DATOCLAVE"));
    // The other tillage has the key "A poda": moving a tillage of that key
    // onto its date is refused.
    Ejecuta({QStringLiteral("UPDATE D_OPC SET DATOCLAVE = 'A poda' WHERE DATOCLAVE = 'Z grada'")});
    // This second copy, taken after the key change, is what the refused and the cancelled move
    // must leave intact.
    const QStringList conClave = Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY DIAJES, DATOCLAVE"));
    hoja.Recarga();
    // Entry 0 is the October tillage, the earliest record; the assertion confirms it before the
    // move.
    hoja.SeleccionaEntrada(0);
    ASSERT_EQ(hoja.rs.Field(QStringLiteral("DIAJUL")).toInt(), 289);
    EligeFecha(QStringLiteral("15/03/2025"));
    CambiaFechaRegistro(ventana, hoja);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Ficha repetida para esa fecha"));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY DIAJES, DATOCLAVE")), conClave);
    EXPECT_FALSE(ventana.llamadas.contains(QStringLiteral("RecargaParcela")));

    // Clears the message of the refused move, so that the next check speaks only for the cancelled
    // dialog.
    Mensajes::LimpiaGuion();
    EligeFecha(QString());
    CambiaFechaRegistro(ventana, hoja);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY DIAJES, DATOCLAVE")), conClave);
    // Shows that the key update did change the table, so the two copies really differ.
    EXPECT_NE(antes, conClave);
}

TEST_F(Redatado, SinRegistroAbierto)
{
    struct Caso {
        short hoja;
        const char *mensaje;
    };
    // A null message stands for a sheet that stays silent.
    for (const Caso &c : {Caso{4, "No hay análisis abiertos"}, Caso{5, "No hay aplicaciones abiertas"}, Caso{2, nullptr}}) {
        Mensajes::LimpiaGuion();
        ventana.llamadas.clear();
        ventana.desbloqueada = false;
        hoja.hoja = c.hoja;
        hoja.seleccionada = -1;
        EligeFecha(QStringLiteral("01/01/2025"));
        CambiaFechaRegistro(ventana, hoja);
        // value(0) gives a default message with empty text when none was shown, so the silent
        // sheet fits the same check.
        EXPECT_EQ(Mensajes::Mostrados().value(0).texto, c.mensaje ? QString::fromUtf8(c.mensaje) : QString());
        // The window is unlocked first even when there is no record to move, and the date dialog
        // is not opened.
        EXPECT_EQ(ventana.llamadas, QStringList{QStringLiteral("Desbloquea")});
        EXPECT_TRUE(dialogoFecha.isEmpty());
    }
}
