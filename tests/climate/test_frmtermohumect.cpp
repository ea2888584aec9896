#include "capturas.h"
#include "libroxls.h"
#include "pruebaclima.h"
#include "solapes.h"
#include "ventanamodal.h"
#include "zipprueba.h"

#include "app/instalaventanas.h"
#include "climate/ajustesclima.h"
#include "climate/frmtermohumect.h"
#include "core/registroventanas.h"
#include "platform/dialogoarchivo.h"
#include "platform/escritorio.h"
#include "platform/twips.h"
#include "workwindow/herramientas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest/QTest>

namespace {

const QString kCond = QStringLiteral("  Temp: 15-28ºC. Humedad > 93 %");

class VentanaTermo : public PruebaClima
{
protected:
    void SetUp() override
    {
        PruebaClima::SetUp();
        InstalaVentanas();
    }
    // Hourly readings from 20:00 of 14/06/2023 to 07:00 of the next date,
    // all meeting the default conditions, then one that does not.
    QString Noche()
    {
        QByteArray t = "PLOT Registrador 7\r\n#\tLectura\tFecha\tHora\tTemp\tHR\r\n";
        int n = 0;
        for (int h = 20; h < 32; ++h)
            t += QByteArray::number(++n) + (h < 24 ? "\t14/06/2023\t" : "\t15/06/2023\t")
                 + QByteArray::number(h % 24).rightJustified(2, '0') + ":00:00\t20.5\t95\r\n";
        t += "13\t15/06/2023\t08:00:00\t12.0\t80\r\n";
        return Fichero(QStringLiteral("noche.txt"), t);
    }
    static QStringList Columna(QTreeWidget *l, int c)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(c);
        return r;
    }
    static int ConIcono(QTreeWidget *l)
    {
        int n = 0;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            n += l->topLevelItem(i)->icon(0).isNull() ? 0 : 1;
        return n;
    }
};

TEST_F(VentanaTermo, TheToolsCommandFollowsTheWindowsSlot)
{
    EXPECT_TRUE(Herramientas::Disponible(Herramientas::Termohigrografos));
    Ventanas().Termohigrografos.Vaciar();
    EXPECT_FALSE(Herramientas::Disponible(Herramientas::Termohigrografos));
}

TEST_F(VentanaTermo, ALoggerFileIsReadAnalysedAndExported)
{
    const QString ruta = Noche();
    EnVentana<frmTermoHumect>([&] { Ventanas().Termohigrografos(); }, [&](frmTermoHumect &v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Análisis datos termohidrógafos"));
        EXPECT_TRUE(v.isMaximized());
        EXPECT_EQ(v.txtParam(1)->text() + v.txtParam(2)->text() + v.txtParam(3)->text(), QStringLiteral("152893"));
        EXPECT_FALSE(v.txtFichero()->isEnabled());
        EXPECT_TRUE(v.lvwDias()->isColumnHidden(4));

        // Cancelling the file dialog changes nothing.
        QTest::mouseClick(v.cmdAbreFichero(), Qt::LeftButton);
        EXPECT_TRUE(TomaTextosMostrados().isEmpty());

        DialogoArchivo::LimpiaGuion();
        DialogoArchivo::RespondeRuta(ruta);
        QTest::mouseClick(v.cmdAbreFichero(), Qt::LeftButton);
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        EXPECT_EQ(DialogoArchivo::Llamadas()[0].titulo, QStringLiteral("Seleccion del Fichero Termohidrógrafo"));
        EXPECT_EQ(DialogoArchivo::Llamadas()[0].filtro,
                  QStringLiteral("Ficheros termohidrógrafos (*.txt;*.xls)|*.txt;*.xls"));
        EXPECT_TRUE(TomaTextosMostrados().isEmpty());
        EXPECT_EQ(v.txtFichero()->text(), QDir::toNativeSeparators(ruta));
        QTreeWidget *l = v.lvwLecturas();
        ASSERT_EQ(l->topLevelItemCount(), 13);
        EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral("14/06/2023"));
        EXPECT_EQ(l->topLevelItem(0)->text(3), QStringLiteral("20.5"));
        EXPECT_EQ(l->topLevelItem(0)->text(5), QStringLiteral("inicio cond.: se cumplen las condiciones") + kCond);
        EXPECT_EQ(l->topLevelItem(10)->text(5), QStringLiteral("10 h; 00 min se cumplen las condiciones") + kCond);
        EXPECT_EQ(l->topLevelItem(12)->text(5), QString());
        EXPECT_EQ(ConIcono(l), 13);
        QTreeWidget *d = v.lvwDias();
        EXPECT_EQ(Columna(d, 0), (QStringList{QStringLiteral("14/06/2023"), QStringLiteral("15/06/2023")}));
        EXPECT_EQ(Columna(d, 1), (QStringList{QStringLiteral("03 h; 00 min"), QStringLiteral("11 h; 00 min")}));
        EXPECT_EQ(Columna(d, 2), (QStringList{QStringLiteral("14/06/2023 20:00:00 a 14/06/2023 23:00:00"),
                                              QStringLiteral("14/06/2023 20:00:00 a 15/06/2023 07:00:00")}));
        EXPECT_EQ(Columna(d, 3), (QStringList{kCond, kCond}));
        EXPECT_EQ(Columna(d, 4), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        EXPECT_EQ(AjustesClima::DirTermoHumec.Lee(), Subcarpeta() + QLatin1Char('/'));
        v.setWindowState(Qt::WindowNoState);
        v.resize(PixelesDeTwips(QSize(13665, 10995)));
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("termohumect"));

        // The boxes take digits only from the keyboard.
        v.txtParam(1)->clear();
        QTest::keyClicks(v.txtParam(1), QStringLiteral("-1a,7"));
        EXPECT_EQ(v.txtParam(1)->text(), QStringLiteral("17"));
        // An empty box: the message, the texts emptied, the icons and levels kept.
        v.txtParam(3)->clear();
        QTest::mouseClick(v.cmdAnaliza(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Debe introducir Temperaturas y Humedad")});
        EXPECT_EQ(Columna(l, 5).join(QString()), QString());
        EXPECT_EQ(Columna(d, 1).join(QString()), QString());
        EXPECT_EQ(Columna(d, 4), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        EXPECT_EQ(ConIcono(l), 13);
        QTest::mouseClick(v.cmDefValues(), Qt::LeftButton);
        EXPECT_EQ(v.txtParam(1)->text() + v.txtParam(2)->text() + v.txtParam(3)->text(), QStringLiteral("152893"));
        // A pasted decimal threshold is used: 20,5 is not above 20,5.
        v.txtParam(1)->setText(QStringLiteral("20,5"));
        QTest::mouseClick(v.cmdAnaliza(), Qt::LeftButton);
        EXPECT_EQ(Columna(d, 4), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));

        // The dates list to a workbook, its hidden level included.
        Escritorio::LimpiaAbiertos();
        QTest::mouseClick(v.cmdExportExcel(2), Qt::LeftButton);
        ASSERT_EQ(Escritorio::Abiertos().size(), 1);
        QByteArray textos;
        const QString libro = QUrl(Escritorio::Abiertos()[0]).toLocalFile();
        for (const QByteArray &e : EntradasZip(libro))
            textos += e;
        EXPECT_TRUE(textos.contains("Mayor Intervalo con condiciones en la fecha"));
        EXPECT_TRUE(textos.contains("Nivel"));
        // The date as a date cell: its serial number under a date format.
        EXPECT_TRUE(textos.contains("<v>45092</v>"));
        EXPECT_TRUE(textos.contains("formatCode=\"dd/mm/yyyy\""));
        QFile::remove(libro);

        // A file of another form is refused; the lists stay.
        DialogoArchivo::RespondeRuta(Fichero(QStringLiteral("noche.xlsx"), QByteArray("PK")));
        QTest::mouseClick(v.cmdAbreFichero(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Fichero no válido")});
        EXPECT_TRUE(v.txtFichero()->text().isEmpty());
        EXPECT_EQ(l->topLevelItemCount(), 13);
    }, &frmTermoHumect::cmdSalir);
}

TEST_F(VentanaTermo, AWorkbookThatStopsPartWaySaysWhyAndAnalysesWhatItRead)
{
    LibroXls libro;
    libro.Texto(0, 0, QStringLiteral("# Lectura Fecha Hora Temperatura Humedad"));
    const double temps[] = {20.5, 21.5, 22.5};
    for (int i = 0; i < 3; ++i) {
        libro.Numero(1 + i, 0, i == 2 ? 2 : i + 1);
        libro.Fecha(1 + i, 1, QDate(2023, 6, 15));
        libro.Hora(1 + i, 2, QTime(10 + i, 0));
        libro.Numero(1 + i, 3, temps[i]);
        libro.Numero(1 + i, 4, 95);
    }
    DialogoArchivo::RespondeRuta(Fichero(QStringLiteral("libro.XLS"), libro.Bytes()));
    EnVentana<frmTermoHumect>([&] { Ventanas().Termohigrografos(); }, [&](frmTermoHumect &v) {
        v.txtParam(1)->setText(QStringLiteral("21"));
        QTest::mouseClick(v.cmdAbreFichero(), Qt::LeftButton);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("El número de lectura 2 está repetido"));
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo & Mensajes::vbCritical, Mensajes::vbCritical);
        // The first row after the "#" title is a reading; 21,5 is above 21.
        EXPECT_EQ(Columna(v.lvwLecturas(), 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(Columna(v.lvwLecturas(), 3), (QStringList{QStringLiteral("20,5"), QStringLiteral("21,5")}));
        EXPECT_EQ(Columna(v.lvwDias(), 1), QStringList{QStringLiteral("00 h; 00 min")});
        EXPECT_EQ(Columna(v.lvwDias(), 2), QStringList{QStringLiteral("15/06/2023 11:00:00 a 15/06/2023 11:00:00")});
    });
}

// A text file that stops at its first reading loads nothing and says why;
// one that stops later (an empty last line) keeps its readings silently.
TEST_F(VentanaTermo, ATextFileThatLoadsNothingSaysWhy)
{
    const QByteArray cabecera = "PLOT Registrador 7\r\n#\tLectura\tFecha\tHora\tTemp\tHR\r\n";
    struct Caso {
        const char *nombre;
        QByteArray lecturas;
        QString mensaje;
        int filas;
    };
    const QList<Caso> casos = {
        {"separada por blancos", "1 14/06/2023 20:00:00 20.5 95\r\n2\t14/06/2023\t21:00:00\t20.5\t95\r\n",
         QStringLiteral("No se ha cargado ninguna lectura del fichero. La línea 3 no tiene los cinco datos de una "
                        "lectura (número, fecha, hora, temperatura y humedad) separados por tabuladores."),
         0},
        {"línea vacía primero", "\r\n1\t14/06/2023\t20:00:00\t20.5\t95\r\n",
         QStringLiteral("No se ha cargado ninguna lectura del fichero. La línea 3 está vacía."), 0},
        {"vacía al final", "1\t14/06/2023\t20:00:00\t20.5\t95\r\n\r\n", QString(), 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DialogoArchivo::RespondeRuta(Fichero(QStringLiteral("registro.txt"), cabecera + c.lecturas));
        EnVentana<frmTermoHumect>([&] { Ventanas().Termohigrografos(); }, [&](frmTermoHumect &v) {
            QTest::mouseClick(v.cmdAbreFichero(), Qt::LeftButton);
            EXPECT_EQ(TomaTextosMostrados(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
            EXPECT_EQ(v.lvwLecturas()->topLevelItemCount(), c.filas);
        });
    }
}

TEST_F(VentanaTermo, TheWindowFollowsItsSize)
{
    frmTermoHumect v;
    v.resize(PixelesDeTwips(QSize(13665, 10995)));
    v.show();
    for (const QWidget *padre : {static_cast<QWidget *>(&v), v.lvwLecturas()->parentWidget(),
                                 v.txtParam(1)->parentWidget(), v.findChild<QWidget *>(QStringLiteral("fraLeyenda"))})
        for (const auto &[a, b] : Solapes(padre, &v))
            ADD_FAILURE() << a->metaObject()->className() << " / " << b->metaObject()->className();
    v.resize(1300, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.lvwLecturas()->height(), PixelesDeTwips(TwipsDePixeles(900) - 750 - 2865));
    EXPECT_EQ(v.lvwDias()->geometry().right() + 1, PixelesDeTwips(TwipsDePixeles(1300) - 240 - 120));
    EXPECT_EQ(v.cmdSalir()->y(), PixelesDeTwips(TwipsDePixeles(900) - 450));
    GuardaCaptura(v, QStringLiteral("termohumect_grande"));
}

} // namespace
