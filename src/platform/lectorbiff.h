#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The cells of a BIFF workbook (.xls: Excel 5/95 and 97 to 2003, as
// LibreOffice and gnumeric save it) in a compound file. A formula cell gives
// the value its program computed and stored with it; one whose stored value
// cannot be what it shows (a number stored for a formula that gives text, a
// text result without its text) is a SinValor cell. Text in the BIFF5 code
// page (1252 when the workbook names none) is read as Unicode.
class LectorBiff
{
public:
    struct Celda
    {
        enum Tipo : quint8 { Numero, Texto, Logico, Error, SinValor };
        int fila = 0;      // from 0
        int columna = 0;   // from 0
        Tipo tipo = Numero;
        double numero = 0; // Numero; Logico 1 or 0
        QString texto;     // Texto; Error as "#N/A", "#DIV/0!"...
        int formato = 0;   // the number format: built-in 0 to 49, or of the workbook
    };
    struct Hoja
    {
        QString nombre;
        QList<Celda> celdas;
    };
    enum class Fallo { Ninguno, Danado, Grande, Protegido };

    // Reads every worksheet of the compound file's bytes; on failure the
    // sheets read are dropped. maxCeldas bounds the cells of the workbook.
    Fallo Lee(const QByteArray &fichero, qint64 maxCeldas);

    bool Sistema1904() const { return m_1904; }
    const QList<Hoja> &Hojas() const { return m_hojas; }
    // The code of a workbook's number format; "" for a built-in one.
    QString CodigoFormato(int formato) const { return m_formatos.value(formato); }

private:
    bool flujo(const QByteArray &fichero, QByteArray &libro);
    Fallo registros(const QByteArray &libro, qint64 maxCeldas);

    bool m_1904 = false;
    QList<Hoja> m_hojas;
    QHash<int, QString> m_formatos;
};
