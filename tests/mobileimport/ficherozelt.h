/*
 * Builds the text lines of a mobile app export as test data, then joins and encodes them as one
 * file. Each line is laid down on a blank record by chained position writes, so fields left empty
 * stay as spaces. The structs start out with complete default values, so a test changes just the
 * fields it is about before asking for the line. The ready-made operator file links its records by
 * four-digit codes, and its crop and certification codes are matched by the SQL rows at the end.
 * Changing a code in one place therefore means changing it in the others.
 */
#pragma once

// Export files of the mobile app made by hand from the record layout: each
// field written at its position (from 1), blanks elsewhere, Windows-1252
// bytes, lines ended by CR LF.

#include "platform/windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// One record line of the given length with its type at 1-3.
class Registro
{
public:
    Registro(const QString &tipo, int largo) : m_texto(largo, QLatin1Char(' ')) { Pon(1, tipo); }
    // Writes valor from the 1-based posicion, which must be at least 1, and returns the record so
    // that calls can be chained. No field width is checked: a value that is too long runs into the
    // next field, and a later Pon there overwrites just the characters it covers.
    Registro &Pon(int posicion, const QString &valor)
    {
        const int desde = posicion - 1;
        // Grows the line with blanks when the value ends past it. After Corta(204), Pon(205, "A")
        // has desde 204 and needs 205 characters, so one is added.
        if (m_texto.size() < desde + valor.size())
            m_texto.resize(desde + valor.size(), QLatin1Char(' '));
        // As many characters are taken out as are put in, so the fields further along keep their
        // positions. An empty value changes nothing here.
        m_texto.replace(desde, valor.size(), valor);
        return *this;
    }
    // Cut to largo characters.
    Registro &Corta(int largo)
    {
        // A length beyond the current one leaves the line as it is; this never pads.
        m_texto.truncate(largo);
        return *this;
    }
    // Being implicit, this lets the Linea() methods return a whole Pon chain as a QString. The
    // copy is made before the temporary record at the head of the chain is destroyed.
    operator QString() const { return m_texto; }

private:
    // Positions count characters, and they match bytes in the file because Windows-1252 uses one
    // byte per character: the É of PÉREZ takes a single place.
    QString m_texto;
};

// The applicant's header: a natural person ("F") or a company.
struct Solicitante {
    QString tipo = QStringLiteral("F");
    QString nombre = QStringLiteral("JUAN");
    QString cif = QStringLiteral("12345678Z");
    QString apellido1 = QStringLiteral("PÉREZ");
    QString apellido2 = QStringLiteral("GÓMEZ");
    QString direccion = QStringLiteral("C/ REAL 5");
    QString postal = QStringLiteral("41001");
    QString provincia = QStringLiteral("41");
    QString municipio = QStringLiteral("091");
    QString telefono = QStringLiteral("954000000");
    QString fax = QStringLiteral("954000001");
    QString correo = QStringLiteral("juan@example.org");
    // Must equal the CODIGO that ReferenciasPrueba() inserts. Its eight characters fill 470-477,
    // right up to api at 478.
    QString certificadora = QStringLiteral("TSTCERT1");
    QString api = QStringLiteral("n");
    // Kept apart from provincia: this one goes to 501-502 and ends the line, the other to 218-219,
    // so a test can make them differ.
    QString provinciaSolicitud = QStringLiteral("41");

    QString Linea() const
    {
        return Registro(QStringLiteral("SOL"), 502)
            .Pon(13, tipo).Pon(14, nombre).Pon(54, cif).Pon(63, apellido1).Pon(103, apellido2)
            .Pon(143, direccion).Pon(213, postal).Pon(218, provincia).Pon(220, municipio).Pon(223, telefono)
            .Pon(232, fax).Pon(241, correo).Pon(470, certificadora).Pon(478, api).Pon(501, provinciaSolicitud);
    }
};

inline QString LineaVersion(const QString &version)
{
    // Free text and not a positioned record: the version starts at position 5 and its length
    // shifts what follows, as in "VER 3.0.4 ZELT-MOVIL".
    return QStringLiteral("VER ") + version + QStringLiteral(" ZELT-MOVIL");
}

inline QString Productor(const QString &codigo, const QString &tipo, const QString &nombre,
                         const QString &apellido1 = QString(), const QString &apellido2 = QString(),
                         const QString &cif = QString(), const QString &provincia = QStringLiteral("23"),
                         const QString &municipio = QStringLiteral("050"))
{
    // Arguments left out as empty strings give blank fields, as in producers 0003 and 0004 of
    // FicheroOlivar(). The second phone fills 227-235 and so ends the line exactly.
    return Registro(QStringLiteral("PRO"), 235)
        .Pon(4, codigo).Pon(8, provincia).Pon(10, municipio).Pon(13, tipo).Pon(14, nombre).Pon(54, apellido1)
        .Pon(94, apellido2).Pon(134, cif).Pon(143, QStringLiteral("CAMINO VIEJO 3")).Pon(213, QStringLiteral("23001"))
        .Pon(218, QStringLiteral("953111111")).Pon(227, QStringLiteral("953111112"));
}

inline QString Tecnico(const QString &codigo, const QString &tipo, const QString &nombre, const QString &apellido1,
                       const QString &apellido2, const QString &nif = QStringLiteral("22222222J"))
{
    // The parameter order is not the record order: nif stands at 126, before the name and
    // surnames.
    return Registro(QStringLiteral("SER"), 313)
        .Pon(4, codigo).Pon(8, tipo).Pon(126, nif).Pon(135, nombre).Pon(175, apellido1).Pon(215, apellido2)
        .Pon(255, QStringLiteral("ASESORES OLIVA SL")).Pon(305, QStringLiteral("B12345678"));
}

inline QString UnidadCultivo(const QString &codigo, const QString &nombre)
{
    // The name has 50 places, 8-57; a longer one makes the line longer instead of being cut.
    return Registro(QStringLiteral("UHC"), 57).Pon(4, codigo).Pon(8, nombre);
}

// One SIGPAC enclosure; resto is the parcel code's last piece.
struct Recinto {
    // Must be a CODZELT of ReferenciasPrueba() for the crop to be found; FicheroOlivar() uses
    // NOEXISTE for the opposite case.
    QString cultivo = QStringLiteral("TSTOLI");
    QString provincia = QStringLiteral("23");
    QString municipio = QStringLiteral("050");
    QString poligono = QStringLiteral("001");
    QString parcela = QStringLiteral("00010");
    QString entero = QStringLiteral("2");
    QString decimales = QStringLiteral("5");
    QString unidad = QStringLiteral("HAS");
    QString uhc = QStringLiteral("0001");
    QString tecnico = QStringLiteral("0001");
    QString productor = QStringLiteral("0001");
    QString recinto = QStringLiteral("01");
    QString orden = QStringLiteral("0000000001");
    QString identificacion = QStringLiteral("OLIVAR NORTE");
    QString subrecinto = QStringLiteral("7");
    // Null by default, which leaves 130-186 blank, 19 places for each.
    QString ciclo1, ciclo2, ciclo3;
    QString pieza5 = QStringLiteral("01");  // the parcel code's fifth piece
    QString resto = QStringLiteral("A");
    QString tipo = QStringLiteral("EXP");

    QString Linea() const
    {
        // The parcel's location is written twice, at 31-43 and again at 187-199 as the start of
        // the parcel code, both from the same fields so that they agree. Corta(204) drops the last
        // blank before resto is added, so an empty resto gives a line of 204 characters, and "A"
        // one of 205.
        return Registro(tipo, 205)
            .Pon(6, cultivo).Pon(31, provincia).Pon(33, municipio).Pon(36, poligono).Pon(39, parcela)
            .Pon(48, entero).Pon(60, decimales).Pon(66, unidad).Pon(76, uhc).Pon(80, tecnico).Pon(84, productor)
            .Pon(95, recinto).Pon(98, orden).Pon(108, identificacion).Pon(128, subrecinto).Pon(130, ciclo1)
            .Pon(149, ciclo2).Pon(168, ciclo3).Pon(187, provincia).Pon(189, municipio).Pon(192, poligono)
            .Pon(195, parcela).Pon(203, pieza5).Corta(204).Pon(205, resto);
    }
};

// One pasture enclosure.
struct Pasto {
    QString numero = QStringLiteral("0012");
    QString provincia = QStringLiteral("41");
    QString municipio = QStringLiteral("091");
    QString poligono = QStringLiteral("002");
    QString parcela = QStringLiteral("00020");
    QString entero = QStringLiteral("10");
    QString decimales = QStringLiteral("5");
    QString unidad = QStringLiteral("HAS");
    QString productor = QStringLiteral("0001");
    QString recinto = QStringLiteral("03");
    QString subrecinto = QStringLiteral("5");

    QString Linea() const
    {
        // The line stays 58 long whatever the subrecinto: "5" leaves a blank at 58, and two digits
        // fill it.
        return Registro(QStringLiteral("PAT"), 58)
            .Pon(7, numero).Pon(11, provincia).Pon(13, municipio).Pon(16, poligono).Pon(19, parcela)
            .Pon(28, entero).Pon(33, decimales).Pon(37, unidad).Pon(47, productor).Pon(55, recinto)
            .Pon(57, subrecinto);
    }
};

inline QByteArray Fichero(const QStringList &lineas)
{
    // The join puts CR LF only between lines, so one more is added to end the last. An empty
    // string in the list becomes a blank line, and an empty list still gives one CR LF.
    return Windows1252::Codifica(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

inline bool EscribeFichero(const QString &ruta, const QStringList &lineas)
{
    QFile f(ruta);
    // Opened without the Text flag, since on Windows that would turn each LF into CR LF and double
    // the CR. An existing file is replaced. The result is false if opening fails or write returns
    // -1.
    return f.open(QIODevice::WriteOnly) && f.write(Fichero(lineas)) >= 0;
}

// The operator file of the olive crop the tests read: the applicant, four
// producers (two names met again), three technicians, a crop unit and five
// enclosures: three of producer 0001's parcel order 1 (parcel codes A, B,
// A), a vineyard of producer 0002 written in lower case, and one of
// producer 0004 whose crop code the app table lacks.
inline QStringList FicheroOlivar(const QString &version = QStringLiteral("3.0.4"))
{
    // The other enclosures are copies of this one, so whatever they don't set below comes from the
    // defaults; a change to a default reaches all five.
    Recinto a;
    Recinto b = a;
    b.recinto = QStringLiteral("02");
    // The same area as the first enclosure in another unit: 25000 m2 is 2.5 hectares. The decimals
    // are cleared because the copy would otherwise keep "5".
    b.entero = QStringLiteral("25000");
    b.decimales.clear();
    b.unidad = QStringLiteral("m2.");
    b.resto = QStringLiteral("B");
    b.identificacion = QStringLiteral("OLIVAR SUR");
    Recinto c = a;
    // resto is left as "A", so this enclosure has the same parcel code as the first and differs by
    // its recinto and subrecinto.
    c.recinto = QStringLiteral("03");
    c.entero = QStringLiteral("1");
    c.decimales = QStringLiteral("25");
    c.subrecinto = QStringLiteral("12");
    Recinto d = a;
    // Just the record type is in lower case; the crop code stays TSTVID. With tecnico, uhc and
    // subrecinto cleared, this line also covers blank references.
    d.tipo = QStringLiteral("exp");
    d.cultivo = QStringLiteral("TSTVID");
    d.productor = QStringLiteral("0002");
    d.orden = QStringLiteral("0000000003");
    d.tecnico.clear();
    d.uhc.clear();
    d.entero = QStringLiteral("0");
    d.decimales = QStringLiteral("75");
    d.identificacion = QStringLiteral("VIÑA");
    d.subrecinto.clear();
    d.resto = QStringLiteral("C");
    Recinto e = a;
    e.cultivo = QStringLiteral("NOEXISTE");
    e.productor = QStringLiteral("0004");
    e.tecnico = QStringLiteral("0002");
    e.entero = QStringLiteral("3");
    e.decimales.clear();
    e.resto = QStringLiteral("D");
    // The order matters to what is covered: a blank line and an unknown record type come between
    // the first two enclosures, and the second crop unit between the next two, so the enclosures
    // of one parcel are not adjacent.
    return {Solicitante().Linea(),
            LineaVersion(version),
            Productor(QStringLiteral("0001"), QStringLiteral("f"), QStringLiteral("ANA"), QStringLiteral("RUIZ"),
                      QStringLiteral("SOLA"), QStringLiteral("11111111H")),
            Productor(QStringLiteral("0002"), QStringLiteral("J"), QStringLiteral("AGRO SUR SL"), QStringLiteral("X1"),
                      QStringLiteral("Y1"), QStringLiteral("B41000001"), QStringLiteral("41"), QStringLiteral("091")),
            Productor(QStringLiteral("0003"), QStringLiteral("J"), QStringLiteral("agro sur sl")),
            Productor(QStringLiteral("0004"), QStringLiteral("J"), QStringLiteral("AGRO SUR SL")),
            Tecnico(QStringLiteral("0001"), QStringLiteral("e"), QStringLiteral("LUIS"), QStringLiteral("MORA"),
                    QStringLiteral("PAZ")),
            Tecnico(QStringLiteral("0002"), QStringLiteral("C"), QStringLiteral("EVA"), QString(), QString(),
                    QStringLiteral("33333333P")),
            Tecnico(QStringLiteral("0003"), QStringLiteral("OTRO"), QStringLiteral("PEPE"), QStringLiteral("LARA"),
                    QStringLiteral("SANZ")),
            UnidadCultivo(QStringLiteral("0001"), QStringLiteral("UHC NORTE")),
            a.Linea(),
            QString(),
            QStringLiteral("XYZ línea de otro tipo"),
            b.Linea(),
            UnidadCultivo(QStringLiteral("0002"), QStringLiteral("UHC SUR")),
            c.Linea(),
            d.Linea(),
            e.Linea()};
}

// The app's crop codes and certification body the tests' files use.
inline QStringList ReferenciasPrueba()
{
    // Plain SQL that the PruebaZELT fixture hands to EnComun once the crop is open. TSTTOM and
    // TSTPIM share CODPARVEL '10', so that code alone does not tell one crop. NOEXISTE must stay
    // out of these rows, or the last enclosure of FicheroOlivar() loses its purpose.
    return {QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Olivo de prueba', '02', 'TSTOLI')"),
            QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Vid de prueba', '07', 'TSTVID')"),
            QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Tomate de prueba', '10', 'TSTTOM')"),
            QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Pimiento de prueba', '10', 'TSTPIM')"),
            QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Clavel de prueba', '09', 'TSTCLA')"),
            QStringLiteral("INSERT INTO Z_zCODIGOS (CODIGO, DESCRIPCION) VALUES ('TSTCERT1', 'Certificadora de Prueba, S.L.')")};
}
