#include "bdimportacion.h"
#include "capturas.h"
#include "cultivoprueba.h"
#include "huellas.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/progreso.h"
#include "core/registroventanas.h"
#include "exchange/exportafuera.h"
#include "exchange/frmexpimp.h"
#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QRadioButton>

#include <stdexcept>

namespace {

// The password the shipped code-translation database is made with.
const QString ClaveQuenaro = QStringLiteral("PvlQnr05Exp");

QString Hoy()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The file's lines, read as the peer reads them: Windows-1252 (the letters
// used here are those of Latin-1), CR LF after every line.
QStringList LineasFichero(const QString &ruta, bool *soloCRLF = nullptr)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no está>")};
    QByteArray bytes = f.readAll();
    if (soloCRLF)
        *soloCRLF = bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n");
    QStringList r = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    r.removeLast();
    return r;
}

QString LeeTexto(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool Escribe(const QString &ruta, const QByteArray &texto)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
}

// A processing-tomato parcel-campaign of province 41, municipality 091.
QString AltaTomate(const QString &codigoPT, int anio, const QStringList &columnas, const QStringList &valores,
                    bool marca = false)
{
    const QString parcela = codigoPT.mid(7);
    QString cols = QStringLiteral("CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, TIPOPARC, CODPARCELA_old, "
                                  "VERSIONDAT, TERMCATAS, MARCA, MARCA2");
    QString vals = QStringLiteral("'%1', '41', '091', '%2', %3, 'PCC', 11, 'v1', '091', %4, 0")
                       .arg(codigoPT, parcela)
                       .arg(anio)
                       .arg(marca ? QStringLiteral("True") : QStringLiteral("False"));
    for (int i = 0; i < columnas.size(); ++i) {
        cols += QStringLiteral(", ") + columnas[i];
        vals += QStringLiteral(", '") + QString(valores[i]).replace(QLatin1Char('\''), QStringLiteral("''"))
                + QLatin1Char('\'');
    }
    return QStringLiteral("INSERT INTO D_PARCELAS (%1) VALUES (%2)").arg(cols, vals);
}

// An operation of the parcel in campaign 2024 on a day, with data columns.
QString AltaOperacion(const QString &codigoPT, const QDate &dia, const QString &tipo,
                      const QList<std::pair<int, QString>> &datos)
{
    static int clave = 0;
    const int jut = DiaJut(dia);
    const int jes = dia.year() * 1000 + dia.dayOfYear();
    QString cols = QStringLiteral("CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, CAMPAÑA, ANIO, "
                                  "DIAJUL, DIAJES, DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO, DATOCLAVE");
    QString vals = QStringLiteral("'%1', '41', '091', '%2', 11, 2024, 2024, %3, %4, %5, %3, %3, '%6', 'k%7'")
                       .arg(codigoPT, codigoPT.mid(7))
                       .arg(dia.dayOfYear())
                       .arg(jes)
                       .arg(jut)
                       .arg(tipo)
                       .arg(++clave);
    for (const auto &[n, v] : datos) {
        cols += QStringLiteral(", DATO") + QString::number(n);
        vals += QStringLiteral(", '") + v + QLatin1Char('\'');
    }
    return QStringLiteral("INSERT INTO D_OPC (%1) VALUES (%2)").arg(cols, vals);
}

// The processing-tomato crop on a parcel database of 2024 with parcel A
// (every datum, operations of each kind) and parcel B (short key, no
// sowing, one irrigation); a parcel of 2023 the user marked; and a
// code-translation database of the test's own in the program folder.
class ExportaQuenaroPrueba : public EntornoCultivo
{
protected:
    const QString A = QStringLiteral("41-091-012-00034-05");
    const QString B = QStringLiteral("41-091-7");

    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(11, QStringLiteral("TomateI"), false);
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        Globales::RutaBDParcelas = Ruta(QStringLiteral("parcelas.mdb"));
        ASSERT_TRUE(BDOlivoVacia(bd, Globales::RutaBDParcelas, QStringLiteral("PVLTomat4.MDB")));
        ASSERT_TRUE(CreaCodigos(ClaveQuenaro));
        EnComun({"INSERT INTO P1PRODUCTOS (CODDATO, NoRegistro, Nombre) VALUES ('P01', 'ES-00111', 'Insecticida Uno')",
                 "INSERT INTO P1PRODUCTOS (CODDATO, NoRegistro, Nombre) VALUES ('P01', 'ES-00123', 'Insecticida Uno')"});
        const auto op = [&](const QString &parcela, int mes, int dia, const char *tipo,
                            const QList<std::pair<int, QString>> &datos) {
            return AltaOperacion(parcela, QDate(2024, mes, dia), QString::fromLatin1(tipo), datos);
        };
        ASSERT_TRUE(EjecutaSentencias(
            bd,
            {AltaTomate(A, 2024, {"DATO1", "DATO2", "DATO3", "DATO5", "DATO9", "DATO23", "DATO44", "DATO45"},
                         {"Parcela del Olivar Viejo", "Juan Pérez", "propiedad", "CU-41-0007", "Ana Técnica",
                          "línea1\r\nlínea2;x", "Regadío", "Sin traducción"}),
             AltaTomate(B, 2024, {"DATO1", "DATO2"}, {"B", "Nadie"}),
             AltaTomate(QStringLiteral("41-091-9"), 2023, {"DATO1"}, {"Vieja"}, true),
             "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO1, DATO4) VALUES ('Juan Pérez', 3, "
             "'12345678Z', 'Juan', '12345678Z')",
             "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO1, DATO4) VALUES ('Ana Técnica', 2, "
             "'87654321X', 'Ana', '87654321X')",
             op(A, 4, 9, "FERTILI", {{1, "Sin código"}, {2, "Abono orgánico"}, {3, "Foliar"}, {6, "1,5"}}),
             op(A, 4, 19, "RIEGO", {{1, "Goteo"}, {3, "25,5"}}),
             op(A, 3, 1, "LABOREO", {{1, "Subsolado"}}),
             op(A, 7, 10, "RECOLEC", {{1, "3"}}),
             op(A, 7, 20, "RECOLEC", {{1, "0"}}),
             op(A, 2, 1, "SIEMBRA", {{1, "Siembra directa"}, {12, "antigua"}, {14, "100"}, {8, "20"}}),
             op(A, 3, 15, "SIEMBRA",
                {{1, "Trasplante"}, {2, "Tipo redondo"}, {11, "Tipo pera"}, {12, "Pera 2024"}, {14, "150"},
                 {8, "30"}}),
             op(A, 6, 5, "TRATFA0", {{4, "Pulverización"}}),
             op(A, 6, 5, "TRATFP4", {{3, "Herbicida sin registro"}}),
             op(A, 6, 5, "TRATFP3", {{9, "Cuajado"}, {10, "Otro"}, {7, "2"}}),
             op(A, 6, 5, "TRATFP1",
                {{3, "Insecticida Uno"}, {7, "1,5"}, {9, "Heliothis (Helicoverpa armigera)"},
                 {10, "Mosca blanca (Bemisia tabaci)"}}),
             op(A, 6, 9, "TRATFP2", {{10, "Mildiu (Phytophthora infestans)"}}),
             op(B, 5, 2, "RIEGO", {{3, "2"}}),
             op(B, 5, 3, "RIEGO", {{3, "0.5"}}),
             op(B, 5, 4, "RIEGO", {{3, "1.250"}}),
             op(B, 5, 20, "TRATFA0", {}),
             op(B, 5, 20, "TRATFP1", {{7, "1.250,5"}, {9, "Sin código"}}),
             op(B, 5, 20, "TRATFP2", {{7, "0.5"}, {9, "Otro sin código"}})}));
    }

    // PQuenaro.mdb of the program folder, with the test's translations.
    bool CreaCodigos(const QString &clave)
    {
        const QString ruta = QDir(CarpetaPrograma::Ruta()).filePath(QStringLiteral("PQuenaro.mdb"));
        QFile::remove(ruta);
        QStringList filas{"CREATE TABLE A1_DPARCELAS (CODPARVEL TEXT(10), DESCRIPCION TEXT(255), CODQUENARO TEXT(20))",
                          "CREATE TABLE A2_DOPC (CODOPC TEXT(10), DESCRIPCION TEXT(255), CODQUENARO TEXT(20))"};
        const struct {
            const char *tabla, *clave, *valor, *codigo;
        } codigos[] = {
            {"A1_DPARCELAS", "DATO44", "Regadío", "R"},
            {"A1_DPARCELAS", "DATO3", "Propiedad", "viejo"},
            {"A1_DPARCELAS", "DATO3", "Propiedad", "1"},
            {"A1_DPARCELAS", "DATO45", "Sin traducción", ""},
            // The same value under another column translates nothing.
            {"A1_DPARCELAS", "DATO3", "Regadío", "X"},
            {"A2_DOPC", "SIEMBRA", "Trasplante", "TR"},
            {"A2_DOPC", "SIEMBRA", "Tipo pera", "PE"},
            {"A2_DOPC", "SIEMBRA", "Tipo redondo", "RE"},
            {"A2_DOPC", "FERTILI", "Abono orgánico", "F03"},
            {"A2_DOPC", "FERTILI", "Foliar", "M02"},
            {"A2_DOPC", "RIEGO", "Goteo", "R01"},
            {"A2_DOPC", "LABOREO", "Subsolado", "L08"},
            {"A2_DOPC", "TRATFA0", "Pulverización", "A01"},
            {"A2_DOPC", "TRATFP1", "Heliothis (Helicoverpa armigera)", "I01"},
            {"A2_DOPC", "TRATFP1", "Mosca blanca (Bemisia tabaci)", "I04"},
            {"A2_DOPC", "TRATFP2", "Mildiu (Phytophthora infestans)", "E01"},
            {"A2_DOPC", "TRATFP3", "Cuajado", "G01"},
            {"A2_DOPC", "TRATFP3", "Otro", "G99"},
        };
        for (const auto &c : codigos)
            filas << QStringLiteral("INSERT INTO %1 VALUES ('%2', '%3', '%4')")
                         .arg(QString::fromLatin1(c.tabla), QString::fromLatin1(c.clave), QString::fromUtf8(c.valor),
                              QString::fromLatin1(c.codigo));
        return CreaBD(ruta, filas) && BDatos::FijaClave(ruta, clave);
    }

    // The export window of the outside system, every 2024 parcel selected.
    void Abre(std::function<void(frmExpImp &)> pasos)
    {
        ASSERT_FALSE(Ventanas().ExportaImprime.Vacia());
        EnVentana<frmExpImp>(
            [&] {
                Ventanas().ExportaImprime(bd, QStringLiteral("Exportar"), QStringLiteral("Sevilla"), QString(), 2024,
                                          QStringLiteral("Quenaro"));
                return 0;
            },
            [&](frmExpImp &w) {
                w.optCriterio(0)->click();
                w.cmdAddTodos()->click();
                Mensajes::LimpiaGuion();
                DialogoArchivo::LimpiaGuion();
                pasos(w);
            },
            &frmExpImp::cmdCancelar);
    }

    // One run: the answers queued, then "Exportar"; the texts shown.
    QStringList Exporta(frmExpImp &w, const QString &ruta, const QList<int> &respuestas = {})
    {
        Mensajes::LimpiaGuion();
        DialogoArchivo::LimpiaGuion();
        for (int r : respuestas)
            Mensajes::Responde(r);
        if (!ruta.isEmpty())
            DialogoArchivo::RespondeRuta(ruta);
        w.cmdExpQuenaro()->click();
        return TextosMostrados();
    }

    QString Salida(const QString &nombre)
    {
        QDir().mkpath(Ruta(QStringLiteral("salida")));
        return Ruta(QStringLiteral("salida/") + nombre);
    }
};

// Both files line by line against the Parts' layout, the dialog, the
// folder remembered, and the user's marks.
TEST_F(ExportaQuenaroPrueba, PlantacionesYOperacionesCampoACampo)
{
    const QString ruta = Salida(QStringLiteral("export.txt"));
    QStringList mensajes;
    DialogoArchivo::Llamada dialogo;
    Abre([&](frmExpImp &w) {
        EXPECT_TRUE(w.fraModo2()->isVisibleTo(&w));
        EXPECT_FALSE(w.fraModo0()->isVisibleTo(&w));
        EXPECT_EQ(w.cmdExpQuenaro()->text(), "Exportar");
        EXPECT_EQ(w.lstSelecc()->count(), 2);
        EXPECT_TRUE(Solapes(&w, &w).isEmpty());
        GuardaCaptura(w, "frmExpImp_Quenaro");
        // Another user changes A's identification while the window is open.
        OtroUsuario(bd.Ruta(), {"UPDATE D_PARCELAS SET DATO5 = 'CU-41-0008' WHERE CODIGOPT = '41-091-012-00034-05'"});
        mensajes = Exporta(w, ruta);
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        dialogo = DialogoArchivo::Llamadas()[0];
    });
    EXPECT_EQ(mensajes, QStringList{"Exportación terminada"});
    EXPECT_EQ(Mensajes::Mostrados().value(0).estilo, Mensajes::vbOKOnly);
    EXPECT_EQ(dialogo.titulo, "Exportación Quenaro");
    EXPECT_EQ(dialogo.filtro, "Fichero (*.TXT)|*.TXT");
    EXPECT_EQ(dialogo.nombre, "ExpQuenaro__" + Hoy() + ".txt");
    EXPECT_EQ(QDir::cleanPath(dialogo.carpeta), QDir::cleanPath(Ruta("")));
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "TomateI", "defPathExpQuenaro"), Ruta("salida") + "/");

    bool crlf = false;
    EXPECT_EQ(LineasFichero(ruta, &crlf),
              (QStringList{"\"vers01 Exportación Parvel-Quenaro: Plantaciones\"",
                           // 16 fields: the identification cut to 10, the holder's tax number, province and
                           // municipality, the constant, the last sowing's datum and code, DATO5, the codes of
                           // DATO44 and DATO3 (the last row, any case), the planting frame, DATO45 without a
                           // code, the year, the land-register polygon, parcel and enclosure, DATO23 with its
                           // ";" and line break made blanks.
                           "Parcela de;12345678Z;41-091;57500;Pera 2024;TR;CU-41-0008;R;1;150X30;;2024;012;00034;05;"
                           "línea1  línea2 x;",
                           // No sowing, DATO2 naming no entity, a key too short for the land register.
                           "B;;41-091;57500;;;;;;;;2024;7;;;;"}));
    EXPECT_TRUE(crlf);
    const QString t1 = "12345678Z;87654321X;";
    const QString trat = ";;;;;;;;;;;;;";
    EXPECT_EQ(LineasFichero(NombreFicheroOperaciones(ruta), &crlf),
              (QStringList{"\"vers01 Exportación Parvel-Quenaro: Operaciones\"",
                           // The product has no code: its kind's; the form's.
                           "P01;01;09/04/2024;" + t1 + "Parcela de;F03;1,5;M02;",
                           "P02;01;19/04/2024;" + t1 + "Parcela de;R01;25,5;PI-1501;",
                           "P04;01;01/03/2024;" + t1 + "Parcela de;L08;01/03/2024;PI-1503;",
                           "P08;01;10/07/2024;" + t1 + "Parcela de;10/07/2024;12/07/2024;RECTOM;",
                           // No days: the last day is the first, never the day before.
                           "P08;02;20/07/2024;" + t1 + "Parcela de;20/07/2024;20/07/2024;RECTOM;",
                           "P30;01;01/02/2024;" + t1 + "Parcela de;;;",
                           "P30;02;15/03/2024;" + t1 + "Parcela de;PE;RE;",
                           "P03;01;05/06/2024;" + t1 + "O9999;Parcela del Olivar Viejo;A01;;;05/06/2024" + trat,
                           // The insecticide's two targets, the last register row and the dose with ".";
                           // the growth regulator's first target only; a fungicide line with only its second
                           // target and no header of its day, under the last header.
                           "P05;01;05/06/2024;" + t1 + "I01;Parcela del Olivar Viejo;;ES-00123;1.5;05/06/2024" + trat,
                           "P05;02;05/06/2024;" + t1 + "I04;Parcela del Olivar Viejo;;ES-00123;1.5;05/06/2024" + trat,
                           "P05;03;05/06/2024;" + t1 + "G01;Parcela del Olivar Viejo;;;2;05/06/2024" + trat,
                           "P05;04;05/06/2024;" + t1 + "E01;Parcela del Olivar Viejo;;;;05/06/2024" + trat,
                           // B's own tax numbers (none), whatever A had.
                           "P02;01;02/05/2024;;;B;;2;PI-1501;",
                           // Every number of a field one way: decimal comma where the value is as
                           // stored, decimal point in the dose, no group separators; "1.250" may be
                           // a thousand grouped and stays as stored.
                           "P02;02;03/05/2024;;;B;;0,5;PI-1501;",
                           "P02;03;04/05/2024;;;B;;1.250;PI-1501;",
                           "P05;01;20/05/2024;;;;B;;;1250.5;20/05/2024" + trat,
                           "P05;02;20/05/2024;;;;B;;;0.5;20/05/2024" + trat}));
    EXPECT_TRUE(crlf);
    // Windows-1252 bytes, not UTF-8.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().contains("Exportaci\xF3n"));
    // The user's marks are as they were.
    EXPECT_EQ(Filas("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True"), QStringList{"41-091-9|2023"});
    OtroUsuario(bd.Ruta(), {"UPDATE D_PARCELAS SET DATO1 = 'libre' WHERE CODIGOPT = '41-091-9'"});
}

// A cancelled dialog or a "No" to replacing touch nothing; a "Yes"
// replaces both files; the sender entity names the file, sanitised.
TEST_F(ExportaQuenaroPrueba, ReemplazoYCancelacion)
{
    Ajustes::SaveSetting("Parvel", "TomateI", "EntidadRemit", "Coop/Sur");
    const QString ruta = Salida(QStringLiteral("previo.TXT"));
    const QString operaciones = Salida(QStringLiteral("previo_o.txt"));
    ASSERT_TRUE(Escribe(ruta, "anterior"));
    ASSERT_TRUE(Escribe(operaciones, "anterior o"));
    Abre([&](frmExpImp &w) {
        EXPECT_EQ(Exporta(w, QString()), QStringList{});
        EXPECT_EQ(DialogoArchivo::Llamadas().value(0).nombre, "Coop_Sur_" + Hoy() + ".txt");
        EXPECT_EQ(Exporta(w, ruta, {Mensajes::vbNo}).size(), 1);
        EXPECT_EQ(LeeTexto(ruta), "anterior");
        EXPECT_EQ(LeeTexto(operaciones), "anterior o");
        const QStringList m = Exporta(w, ruta, {Mensajes::vbYes});
        EXPECT_EQ(m.value(1), "Exportación terminada");
        // The folder is remembered once a file was written.
        EXPECT_EQ(Exporta(w, QString()), QStringList{});
        EXPECT_EQ(QDir::cleanPath(DialogoArchivo::Llamadas().value(0).carpeta), QDir::cleanPath(Ruta("salida")));
    });
    EXPECT_EQ(LineasFichero(ruta).size(), 3);
    EXPECT_EQ(LineasFichero(operaciones).size(), 18);
    EXPECT_FALSE(QFile::exists(Salida(QStringLiteral("previo.TXT_o.txt"))));
}

// Failures say so and leave the files as they were: no code-translation
// database or a wrong password (no dialog), no parcel selected, a folder
// that is not there, a kind of operation that cannot be read.
TEST_F(ExportaQuenaroPrueba, LosFallosSeDicenYNoDejanFicherosAMedias)
{
    const QString ruta = Salida(QStringLiteral("export.txt"));
    const QString codigos = QDir(CarpetaPrograma::Ruta()).filePath(QStringLiteral("PQuenaro.mdb"));
    Abre([&](frmExpImp &w) {
        const QString aviso = "No se pudo abrir la Base de Datos con los códigos para Quenaro";
        ASSERT_TRUE(QFile::rename(codigos, codigos + ".aparte"));
        QStringList m = Exporta(w, ruta);
        ASSERT_EQ(m.size(), 2);
        EXPECT_EQ(m[1], aviso);
        EXPECT_EQ(Mensajes::Mostrados()[1].estilo, Mensajes::vbExclamation);
        EXPECT_TRUE(DialogoArchivo::Llamadas().isEmpty());
        ASSERT_TRUE(QFile::rename(codigos + ".aparte", codigos));

        // The password is a setting.
        Ajustes::SaveSetting("Parvel", "Configuracion", "ClaveBDQuenaro", "otra");
        m = Exporta(w, ruta);
        EXPECT_EQ(m.value(1), aviso);
        EXPECT_TRUE(DialogoArchivo::Llamadas().isEmpty());
        ASSERT_TRUE(CreaCodigos("otra"));
        EXPECT_EQ(Exporta(w, Salida("otra.txt")), QStringList{"Exportación terminada"});
        ASSERT_TRUE(CreaCodigos(ClaveQuenaro));
        Ajustes::SaveSetting("Parvel", "Configuracion", "ClaveBDQuenaro", ClaveQuenaro);

        EXPECT_EQ(Exporta(w, Ruta("no/hay/carpeta.txt")).value(0).left(40),
                  QString("No se ha podido guardar el archivo " + Ruta("no")).left(40));
        EXPECT_FALSE(QFile::exists(Ruta("no/hay/carpeta.txt")));

        // A harvest of more days than a whole number holds: that kind is left
        // out for the parcel and the run is not said to be over.
        EnParcelas({"UPDATE D_OPC SET DATO1 = '40000' WHERE TIPOMUESTREO = 'RECOLEC' AND DIAJUL = 192"});
        m = Exporta(w, ruta);
        EXPECT_EQ(m, QStringList{"La exportación no se ha completado. No se ha podido exportar:\r"
                                 "41-091-012-00034-05 Parcela del Olivar Viejo: Recolecciones: Desbordamiento"});
        const QStringList lineas = LineasFichero(NombreFicheroOperaciones(ruta));
        EXPECT_EQ(lineas.filter(QRegularExpression("^P08")).size(), 0);
        EXPECT_EQ(lineas.filter(QRegularExpression("^P30")).size(), 2);

        w.cmdDelTodos()->click();
        EXPECT_EQ(Exporta(w, Salida("vacio.txt")), QStringList{"Debe seleccionar al menos una parcela."});
        EXPECT_TRUE(DialogoArchivo::Llamadas().isEmpty());
    });
    EXPECT_FALSE(QFile::exists(Salida("vacio.txt")));
}

// Stopped by the user: nothing to write, the marks as they were.
TEST_F(ExportaQuenaroPrueba, DetenidaNoDejaNada)
{
    struct Detiene : Progreso {
        int pasos = 0;
        bool Avanza(qint64 hecho, qint64 total) override
        {
            EXPECT_EQ(total, 4);
            EXPECT_EQ(hecho, pasos);
            return ++pasos < 3;
        }
    } avance;
    BDatos codigos;
    ASSERT_EQ(codigos.Abrir(QDir(CarpetaPrograma::Ruta()).filePath("PQuenaro.mdb"), ClaveQuenaro), 1);
    clParametros a, b;
    a.CodProv = b.CodProv = "41";
    a.CodTerm = b.CodTerm = "091";
    a.CodParc = "012-00034-05";
    b.CodParc = "7";
    const FicherosFuera f = LineasFicherosFuera(bd, codigos, {a, b}, 2024, avance);
    EXPECT_TRUE(f.Detenida);
    EXPECT_EQ(avance.pasos, 3);
    EXPECT_TRUE(f.Plantaciones.isEmpty() && f.Operaciones.isEmpty());
    EXPECT_EQ(Filas("SELECT CODIGOPT FROM D_PARCELAS WHERE MARCA = True"), QStringList{"41-091-9"});
}

TEST(ExportaFuera, NombresYCampos)
{
    struct {
        const char *plantaciones, *operaciones;
    } nombres[] = {{"/a/export.txt", "/a/export_o.txt"},
                   {"/a/EXPORT.TXT", "/a/EXPORT_o.txt"},
                   {"/a/export", "/a/export_o.txt"},
                   {"/a/export.csv", "/a/export.csv_o.txt"}};
    for (const auto &n : nombres)
        EXPECT_EQ(NombreFicheroOperaciones(n.plantaciones), n.operaciones);
    const QDate dia(2024, 3, 7);
    EXPECT_EQ(NombreFicheroQuenaro("", dia), "ExpQuenaro__2024-03-07.txt");
    EXPECT_EQ(NombreFicheroQuenaro("Labor", dia), "Labor_2024-03-07.txt");
    EXPECT_EQ(NombreFicheroQuenaro("../x.y", dia), "___x_y_2024-03-07.txt");
    EXPECT_EQ(CampoFuera("a;b\rc\nd"), "a b c d");

    const int d = DiaJut(QDate(2011, 7, 10));
    struct {
        const char *dias;
        int ultimo;
    } cosechas[] = {{"3", d + 2}, {"1", d}, {"0", d}, {"-4", d}, {"", d}, {"tres", d}, {"2,6", d + 2}, {"2.4", d + 1}};
    for (const auto &c : cosechas)
        EXPECT_EQ(UltimoDiaRecoleccion(d, c.dias), c.ultimo) << c.dias;
    EXPECT_EQ(FechaDeDiaJut(UltimoDiaRecoleccion(d, "3"), 2), "12/07/2011");
    EXPECT_THROW(UltimoDiaRecoleccion(d, "40000"), std::overflow_error);
}

// The shipped code-translation database opens with the setting's default
// password and holds translations of both kinds.
TEST(ExportaFuera, LaBaseDeCodigosInstaladaAbreConElAjuste)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.filePath("PQuenaro.mdb");
    ASSERT_TRUE(CopiaEscribible(QDir(CarpetaProgramaConstruida()).filePath("PQuenaro.mdb"), ruta));
    EXPECT_EQ(AjustesParvel::ClaveBDQuenaro.Lee(), ClaveQuenaro);
    BDatos bd;
    ASSERT_EQ(bd.Abrir(ruta, ClaveQuenaro), 1);
    EXPECT_NE(FilasTexto(bd, "SELECT COUNT(*) FROM A1_DPARCELAS"), QStringList{"0"});
    EXPECT_EQ(CodigoFuera(bd, "A2_DOPC", "RIEGO", "goteo"), "R01");
    EXPECT_EQ(CodigoFuera(bd, "A2_DOPC", "LABOREO", "Goteo"), "");
    EXPECT_EQ(CodigoFuera(bd, "A2_DOPC", "RIEGO", ""), "");
}

} // namespace
